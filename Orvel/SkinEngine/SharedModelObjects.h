#pragma once

#include "Orvel/SkinEngine/DynamicObjectsDictionary.h"
#include "Orvel/SkinEngine/SkinModel.h"

namespace Orvel::SkinEngine
{

// Makes the objects of a shared model available to the model being parsed:
// every dynamic object of the shared model is entered, not owned, into the
// model's dynamic objects under "<shared name>.<object name>" (the object
// name alone when the shared model has no name). A name that 'dictionary'
// already holds is skipped. True when every entry made was accepted. The
// shared model must outlive the model's use of its objects.
bool AddSharedModelObjects(ISkinModel& model, ISkinModel& sharedModel,
                           ISkinDynamicObjectsDictionary& dictionary);

} // namespace Orvel::SkinEngine
