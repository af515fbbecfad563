/*
 * Enters one skin model's objects into another in two passes: names and pointers are gathered
 * while iterating, and both iterators are released before the first entry is made.
 */
#include "Orvel/SkinEngine/SharedModelObjects.h"

#include <memory>
#include <utility>
#include <vector>

#include "Orvel/Core/CharString.h"

namespace Orvel::SkinEngine
{

bool AddSharedModelObjects(ISkinModel& model, ISkinModel& sharedModel,
                           ISkinDynamicObjectsDictionary& dictionary)
{
    ISkinDynamicObjectsDictionary& shared = sharedModel.GetDynamicObjects();
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(shared.CreateIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(shared.CreateNameIterator());
    // Without both iterators there is nothing to enter, which counts as success.
    if (!objects || !names)
        return true;
    // Collected first: entering into the model notifies its listeners, which
    // must not see the shared model's iteration in progress.
    std::vector<std::pair<Core::CCharString, Runtime::IDynamicObject*>> entries;
    const char* sharedName = sharedModel.GetName();
    // The two iterators advance in step: the nth name is taken to belong to the nth object.
    for (objects->MoveFirst(), names->MoveFirst(); !objects->IsEnd() && !names->IsEnd();
         objects->MoveNext(), names->MoveNext())
    {
        // A shared model "Amp" with an object "gain" gives "Amp.gain".
        Core::CCharString fullName;
        if (sharedName && *sharedName)
        {
            fullName.Assign(sharedName);
            fullName.Append(".");
        }
        fullName.Append(names->GetCurrent());
        entries.emplace_back(std::move(fullName), objects->GetCurrent());
    }
    objects.reset();
    names.reset();

    bool result = true;
    for (auto& entry : entries)
    {
        if (dictionary.Get(entry.first.GetText()))
            continue;
        // Add stands before '&& result', so one refused entry does not stop the later ones.
        result = model.GetDynamicObjects().Add(entry.first.GetText(), entry.second, 0) && result;
    }
    return result;
}

} // namespace Orvel::SkinEngine
