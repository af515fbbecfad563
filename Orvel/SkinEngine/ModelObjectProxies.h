#pragma once

namespace Orvel::SkinEngine
{

class ISkinModel;
class ISkinModelExposure;

// Publishes every exposed object of the source model (one that lives on
// another thread, such as the plug-in's model) into the target model as a
// multi-thread proxy, owned by the target, under "<source name>.<id>" (the
// bare id when the source has no name). The proxy is chosen by the first face
// the object offers, in the order writable surface, read-only surface,
// writable curve, read-only curve, writable parameter, read-only parameter,
// writable string, read-only string; objects of other kinds are skipped.
// Changes reach the proxies through the target model's thread invoker; writes
// and capture marks reach the source objects through the source model's.
// With an exposure, only the names it requests are published (with their
// request mask; a string with the standard mask); without one, every object is
// published with the standard mask. The source's objects are listed on the
// source's thread. True when every proxy was added; false also when the
// source's invoker refuses the listing.
bool CreateModelObjectProxies(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure);

} // namespace Orvel::SkinEngine
