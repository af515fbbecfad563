#pragma once

#include "Orvel/Containers/INamedAttributes.h"

namespace Orvel::SkinEngine
{

// The receiver of element starts and ends: the skin parser's dispatch. The XML
// reader and every replay of recorded content (templates, repeats, content
// recordings) reach the dispatch through these two operations.
class IParserElementHandler
{
public:
    // An element opens with its attribute list, which the receiver may change
    // (definitions add attributes, variable references are replaced). Returns
    // whether the element was handled correctly.
    virtual bool OnElementOpen(const char* name, Containers::INamedAttributes& attributes) = 0;
    // The element 'name' closes.
    virtual bool OnElementClose(const char* name) = 0;
    virtual ~IParserElementHandler() {}
};

// Optional face of an element handler: it receives the errors that a replay
// meets on its own (a substituted value grown beyond the allowed length) and
// fails the element.
class IReplayErrorSink
{
public:
    virtual void OnReplayError(const char* text) = 0;
    virtual ~IReplayErrorSink() {}
};

} // namespace Orvel::SkinEngine
