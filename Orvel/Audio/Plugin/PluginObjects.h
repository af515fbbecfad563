#pragma once

#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/ICommand.h"

namespace Orvel::SkinEngine
{
class ISkinModel;
class ISkinModelExposure;
} // namespace Orvel::SkinEngine

namespace Orvel::Audio::Plugin
{

// The interface GUID string under which "midi.last_message" offers its
// IConstMIDICCMessage face.
constexpr const char* ConstMIDICCMessageInterfaceGuid = "{D1A42D1E-6947-4994-BF0C-1A0FB132B9E8}";

// Creates in the model the objects through which skins reach the plug-in:
// "dsp.input%d", "dsp.output%d" and "dsp.output_curve%d" (each with its
// "<name>.paused" switch), "midi.last_message" with ".channel" and ".cc", and
// the five "midi.input%d.*" and "midi.output%d.*" values of each MIDI
// setting. An object is created only when the exposure (the names the skin
// or model file refers to) asks for it or for its paused switch; without an
// exposure every object is created. Everything created belongs to the model.
// The relay runs on every change of an input parameter or a MIDI value, the
// marker on the same changes except those of trigger parameters, and the two
// MIDI-edited commands on the changes of the MIDI input or output values.
// The commands are not owned and may be null. Runs on the model's thread.
void ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                         SkinEngine::ISkinModelExposure* exposure, Core::ICommand* relay,
                         Core::ICommand* marker, Core::ICommand* midiInputEdited = nullptr,
                         Core::ICommand* midiOutputEdited = nullptr);

} // namespace Orvel::Audio::Plugin
