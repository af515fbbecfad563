/*
 * Loads model files from a temporary folder with LoadModelFile and checks the return value, the
 * objects the CSkinModel then holds and the errors in its log. An object is built when something
 * asks for it: a persistent or exposed attribute in the file, or a name requested from the model's
 * exposure beforehand. The last test passes exposed objects of one loaded model on to a second one
 * with ImportExposedObjects.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "SkinTestSupport.h"

using namespace Orvel::SkinEngine;
using Orvel::CoreUtilities::CMemMessageLog;

namespace
{

typedef std::vector<std::pair<uint32_t, std::string>> TMessages;

// Keeps the messages whose level is 0, in log order. An empty result still allows messages of
// other levels.
TMessages Errors(const CMemMessageLog& log)
{
    TMessages errors;
    for (const auto& message : SkinTest::Messages(log))
        if (message.first == 0)
            errors.push_back(message);
    return errors;
}

} // namespace

TEST(ModelFile, LoadsTheDeclaredObjectsIntoTheModel)
{
    SkinTest::CTempFolder folder;
    folder.Write("shared.model", R"(<PART><STRING id="label" exposed="true" default="hi"/></PART>)");
    // The INCLUDE names shared.model without a folder, so it is found beside the including file,
    // and its PART root is accepted there. The id of the MODEL root becomes the model's name.
    const std::string path = folder.Write("model.model", R"(<MODEL id="plugin">
        <INCLUDE file="shared.model"/>
        <PARAM id="gain" persistent="true" exposed="true" min="-10" max="10" default="2"/>
        <PARAM id="unused" min="0" max="1"/>
      </MODEL>)");
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    EXPECT_TRUE(LoadModelFile(path.c_str(), model, &log));
    EXPECT_EQ(TMessages{}, Errors(log));
    EXPECT_STREQ("plugin", model.GetName());
    EXPECT_TRUE(model.IsEnabled());
    TParam* gain = GetTypedObject<TParam>(model.GetDynamicObjects(), "gain");
    ASSERT_NE(nullptr, gain);
    EXPECT_EQ(2.0f, gain->GetValue());
    EXPECT_NE(nullptr, model.GetPersistentObjects().Find("gain"));
    EXPECT_NE(nullptr, model.GetExposedObjects().Find("gain"));
    TString* label = GetTypedObject<TString>(model.GetDynamicObjects(), "label");
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("hi", label->GetValue());
    EXPECT_NE(nullptr, model.GetExposedObjects().Find("label"));
}

TEST(ModelFile, NamesNobodyRequestedAreNotBuiltAndLookUpsReportThem)
{
    SkinTest::CTempFolder folder;
    const std::string path = folder.Write("model.model", R"(<MODEL><PARAM id="unused" max="1"/></MODEL>)");
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    EXPECT_TRUE(LoadModelFile(path.c_str(), model, &log));
    EXPECT_EQ(TMessages{}, Errors(log));
    // The look-up itself logs the error: the list was empty one line earlier and holds exactly one
    // message afterwards.
    EXPECT_EQ(nullptr, GetTypedObject<TConstParam>(model.GetDynamicObjects(), "unused"));
    const TMessages expected{{0u, "unused: Unknown identifier (object does not exist)."}};
    EXPECT_EQ(expected, Errors(log));
}

TEST(ModelFile, DuplicateIdIsReportedAndFailsTheFile)
{
    SkinTest::CTempFolder folder;
    const std::string path = folder.Write("model.model", R"(<MODEL>
        <PARAM id="a" persistent="true" max="1"/>
        <PARAM id="a" persistent="true" max="2"/>
        <PARAM id="b" persistent="true" max="1"/>
      </MODEL>)");
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    EXPECT_FALSE(LoadModelFile(path.c_str(), model, &log));
    const std::string duplicate = "'a' : this object identifier already exists, use another identifier.";
    // Searches the list for the duplicate message instead of comparing the whole list, so further
    // errors of the failed load do not matter here.
    bool reported = false;
    for (const auto& error : Errors(log))
        reported = reported || error.second == duplicate;
    EXPECT_TRUE(reported);
    // The first object keeps the id, the element after the refused one is read.
    EXPECT_NE(nullptr, GetTypedObject<TParam>(model.GetDynamicObjects(), "a"));
    EXPECT_NE(nullptr, GetTypedObject<TParam>(model.GetDynamicObjects(), "b"));
}

TEST(ModelFile, MissingFileFailsWithAnError)
{
    SkinTest::CTempFolder folder;
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    EXPECT_FALSE(LoadModelFile(folder.Path("none.model").c_str(), model, &log));
    // Fixes only that an error is logged, not its wording.
    EXPECT_FALSE(Errors(log).empty());
    // Without a log nothing is reported and nothing breaks.
    CSkinModel quiet(nullptr, nullptr, nullptr);
    EXPECT_FALSE(LoadModelFile(folder.Path("none.model").c_str(), quiet, nullptr));
}

TEST(ModelFile, ExposedObjectsOfALoadedModelEnterASkinModel)
{
    SkinTest::CTempFolder folder;
    const std::string path = folder.Write("model.model", R"(<MODEL id="plugin">
        <PARAM id="gain" exposed="true" max="10" default="3"/>
        <PARAM id="freq" exposed="true" max="10"/>
      </MODEL>)");
    CMemMessageLog log;
    CSkinModel plugin(nullptr, nullptr, &log);
    ASSERT_TRUE(LoadModelFile(path.c_str(), plugin, &log));

    CSkinModel skin(nullptr, nullptr, &log);
    // The request has to come before the import. It uses the prefixed name, made of the id of the
    // loaded model, a dot and the object's id. plugin.freq is exposed as well but not requested,
    // so it stays out.
    skin.GetExposure()->RequestName("plugin.gain");
    EXPECT_TRUE(ImportExposedObjects(skin, plugin, skin.GetExposure()));
    TParam* gain = GetTypedObject<TParam>(skin.GetDynamicObjects(), "plugin.gain");
    ASSERT_NE(nullptr, gain);
    // The pointers are equal, so the import shares the plugin's parameter instead of copying it.
    // plugin is declared before skin and therefore destroyed after it.
    EXPECT_EQ(GetTypedObject<TParam>(plugin.GetDynamicObjects(), "gain"), gain);
    EXPECT_EQ(nullptr, skin.GetDynamicObjects().Find("plugin.freq"));
    EXPECT_EQ(TMessages{}, Errors(log));
}
