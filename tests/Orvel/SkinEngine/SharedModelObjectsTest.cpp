/*
 * Checks how the objects of one skin model are entered into another through AddSharedModelObjects.
 * Names get the shared model's name as a prefix when it has one. The dictionary passed as third
 * argument decides which names are skipped as taken, while the target model itself can still
 * refuse an entry, and that alone turns the result false. Parameters are owned by the test, so
 * both models must be cleared while these still exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SharedModelObjects.h"
#include "Orvel/SkinEngine/SkinModel.h"

using namespace Orvel::SkinEngine;
using Orvel::DataModel::Objects::CCaptureParam;

namespace
{

struct SModels
{
    SModels() : shared(nullptr, nullptr, &log), model(nullptr, nullptr, &log)
    {
        shared.AddParam("gain", &gain, eRequestObject, 0);
        shared.AddParam("freq", &freq, eRequestObject, 0);
    }
    // Clears the borrowing model before the shared one, with the parameters still alive.
    ~SModels()
    {
        model.Clear();
        shared.Clear();
    }
    // Members are destroyed in reverse order, so the log and the parameters, declared first,
    // outlive both models that point to them.
    Orvel::CoreUtilities::CMemMessageLog log;
    CCaptureParam gain, freq, own;
    CSkinModel shared;
    CSkinModel model;
};

} // namespace

TEST(SharedModelObjects, ObjectsAreEnteredUnderTheSharedModelsName)
{
    SModels models;
    models.shared.SetName("shared");
    EXPECT_TRUE(AddSharedModelObjects(models.model, models.shared, models.model.GetDynamicObjects()));
    EXPECT_EQ(&models.gain, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "shared.gain"));
    EXPECT_EQ(&models.freq, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "shared.freq"));
    EXPECT_EQ(nullptr, models.model.GetDynamicObjects().Find("gain"));
    // Not owned: the shared model still has them after the model is cleared.
    models.model.Clear();
    EXPECT_EQ(&models.gain, GetTypedObject<TParam>(models.shared.GetDynamicObjects(), "gain"));
}

TEST(SharedModelObjects, ASharedModelWithoutANameGivesThePlainNames)
{
    SModels models;
    EXPECT_TRUE(AddSharedModelObjects(models.model, models.shared, models.model.GetDynamicObjects()));
    EXPECT_EQ(&models.gain, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "gain"));
    EXPECT_EQ(&models.freq, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "freq"));
}

TEST(SharedModelObjects, ANameTheDictionaryHoldsIsSkipped)
{
    SModels models;
    // Takes the name first: the shared gain is then passed over without an error message, and the
    // result stays true.
    models.model.AddParam("gain", &models.own, eRequestObject, 0);
    EXPECT_TRUE(AddSharedModelObjects(models.model, models.shared, models.model.GetDynamicObjects()));
    EXPECT_EQ(&models.own, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "gain"));
    EXPECT_EQ(&models.freq, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "freq"));
    EXPECT_EQ(0u, models.log.GetMessageCount(0));
}

TEST(SharedModelObjects, ARefusedEntryMakesTheResultFalse)
{
    SModels models;
    // The dictionary checked is not the model's: the model refuses a taken name.
    CDynamicObjectsDictionary other;
    // The name is taken in the model but absent from the empty dictionary, so the skip does not
    // happen and the entry is tried and refused. The refusal does not keep freq out.
    models.model.AddParam("gain", &models.own, eRequestObject, 0);
    EXPECT_FALSE(AddSharedModelObjects(models.model, models.shared, other));
    EXPECT_EQ(&models.own, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "gain"));
    EXPECT_EQ(&models.freq, GetTypedObject<TParam>(models.model.GetDynamicObjects(), "freq"));
}

TEST(SharedModelObjects, AnEmptySharedModelAddsNothing)
{
    Orvel::CoreUtilities::CMemMessageLog log;
    CSkinModel shared(nullptr, nullptr, &log);
    CSkinModel model(nullptr, nullptr, &log);
    EXPECT_TRUE(AddSharedModelObjects(model, shared, model.GetDynamicObjects()));
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> names(
        model.GetDynamicObjects().CreateNameIterator());
    // An iterator already at its end after MoveFirst means the dictionary holds no name at all.
    names->MoveFirst();
    EXPECT_TRUE(names->IsEnd());
}
