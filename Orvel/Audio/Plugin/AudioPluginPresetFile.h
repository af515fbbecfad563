#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/Serialization/XmlDataObject.h"

namespace Orvel::Audio::Plugin
{

// Preset files ("*.preset"): the plug-in state as an XML document whose root
// element may have any name.

// Reads the whole file and checks that it holds a plug-in state (its
// "version" and its "inputParams") before the state reads it; a file that
// cannot be read, is not a complete XML document or holds no plug-in state
// leaves the state untouched; a state that refuses the file's content gets
// back what it held before. False with the reason in 'reason'.
bool LoadPresetFile(const char* path, Serialization::ISerializable& state, Core::CCharString& reason);

// The two steps of LoadPresetFile: reading and checking the file into
// 'document' (nothing is applied), then applying the document to the state.
bool ReadPresetFile(const char* path, Serialization::CXmlDataObject& document, Core::CCharString& reason);
bool ApplyPresetDocument(Serialization::CXmlDataObject& document, Serialization::ISerializable& state,
                         Core::CCharString& reason);

// Writes the state under the root "Preset" into a new file beside the target
// that then replaces it, so that a failed save leaves an existing file as it
// was. False with the reason in 'reason'.
bool SavePresetFile(const char* path, const Serialization::ISerialize& state, Core::CCharString& reason);

// The two steps of SavePresetFile: writing the state into 'document' (root
// "Preset"), then the document into the file.
bool WritePresetDocument(const Serialization::ISerialize& state, Serialization::CXmlDataObject& document,
                         Core::CCharString& reason);
bool SavePresetDocument(const char* path, Serialization::CXmlDataObject& document, Core::CCharString& reason);

} // namespace Orvel::Audio::Plugin
