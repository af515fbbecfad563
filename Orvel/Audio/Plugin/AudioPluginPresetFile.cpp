/*
 * Moves plug-in state between a preset file and a serializable object, with an XML document in
 * between. Loading fills and checks the document before the state sees it; saving completes the
 * document before the file is written. Each step clears the reason first and sets it only on
 * failure, so it is empty after success.
 */
#include "Orvel/Audio/Plugin/AudioPluginPresetFile.h"

#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// Reads nothing: an object field is there or not.
class CFieldProbe : public virtual Serialization::IDeSerialize
{
public:
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

} // namespace

bool ReadPresetFile(const char* path, Serialization::CXmlDataObject& document, Core::CCharString& reason)
{
    reason.Assign("");
    if (!path || !*path)
    {
        reason.Assign("No file was named.");
        return false;
    }
    if (!document.LoadFile(path))
    {
        reason.Assign("The file cannot be read or is not a complete XML document.");
        return false;
    }
    // The version only has to be readable as an integer; its value is not compared with anything
    // here.
    int32_t version = 0;
    CFieldProbe probe;
    if (!document.ReadInt("version", version) || !document.ReadObject("inputParams", probe))
    {
        reason.Assign("The file holds no plug-in state.");
        return false;
    }
    return true;
}

bool ApplyPresetDocument(Serialization::CXmlDataObject& document, Serialization::ISerializable& state,
                         Core::CCharString& reason)
{
    reason.Assign("");
    Serialization::CXmlDataObject previous("Preset");
    // Taken before DeSerialize, which may change part of the state and then fail. If this snapshot
    // fails, kept is false and nothing is put back from it.
    const bool kept = state.Serialize(previous);
    if (!state.DeSerialize(document))
    {
        if (kept)
            state.DeSerialize(previous);
        reason.Assign("The plug-in state could not be read from the file.");
        return false;
    }
    return true;
}

bool LoadPresetFile(const char* path, Serialization::ISerializable& state, Core::CCharString& reason)
{
    Serialization::CXmlDataObject document("Preset");
    // The && skips the second step after a failed read, which also keeps that step from clearing
    // the reason.
    return ReadPresetFile(path, document, reason) && ApplyPresetDocument(document, state, reason);
}

bool WritePresetDocument(const Serialization::ISerialize& state, Serialization::CXmlDataObject& document,
                         Core::CCharString& reason)
{
    reason.Assign("");
    if (!state.Serialize(document))
    {
        reason.Assign("The plug-in state could not be written.");
        return false;
    }
    return true;
}

bool SavePresetDocument(const char* path, Serialization::CXmlDataObject& document, Core::CCharString& reason)
{
    reason.Assign("");
    if (!path || !*path)
    {
        reason.Assign("No file was named.");
        return false;
    }
    if (!document.SaveFile(path))
    {
        reason.Assign("The file could not be written.");
        return false;
    }
    return true;
}

bool SavePresetFile(const char* path, const Serialization::ISerialize& state, Core::CCharString& reason)
{
    reason.Assign("");
    // SavePresetDocument makes the same test, but checking here avoids serializing the state when
    // there is no file to write.
    if (!path || !*path)
    {
        reason.Assign("No file was named.");
        return false;
    }
    Serialization::CXmlDataObject document("Preset");
    return WritePresetDocument(state, document, reason) && SavePresetDocument(path, document, reason);
}

} // namespace Orvel::Audio::Plugin
