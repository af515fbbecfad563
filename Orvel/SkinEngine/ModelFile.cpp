/*
 * Wires a stack-built parser to a factory and parses one file; the factory, declared later, is
 * destroyed first.
 */
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"

namespace Orvel::SkinEngine
{

bool LoadModelFile(const char* path, ISkinModel& model, Core::IMessageLog* log)
{
    CSkinParser parser(log);
    CSkinModelFactory factory(log, &parser, &model);
    return factory.ParseModel(path);
}

} // namespace Orvel::SkinEngine
