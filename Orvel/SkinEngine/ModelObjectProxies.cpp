/*
 * Mirrors the exposed objects of one model in another through proxies that cross threads. A first
 * pass, run through the source's invoker when it has one, collects full names and object pointers.
 * A second pass, on the calling thread, finds the first face each object offers, asks the exposure
 * for a request mask and adds a matching proxy to the target. The list of entries is what links
 * the two passes, so the first must be complete before the second starts.
 */
#include "Orvel/SkinEngine/ModelObjectProxies.h"

#include <memory>
#include <utility>
#include <vector>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/DataModel/Objects/MTProxies.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"

namespace Orvel::SkinEngine
{

namespace
{

using namespace DataModel::Objects;

template <class T> T* Face(Runtime::IDynamicObject& object)
{
    // Asks for the interface by T's own id, so that the cast fits what was asked for. Null sends
    // the caller on to the next face.
    return static_cast<T*>(object.GetInterface(T::InterfaceGuid));
}

// Runs a function object.
template <class F> class CFunctionCommand : public virtual Core::ICommand
{
public:
    // Keeps a reference, not a copy: the function object must outlive the command and the call
    // that runs it.
    explicit CFunctionCommand(F& function) : function(function) {}
    void Execute() override { function(); }

private:
    F& function;
};

// The mask of a name, or the standard mask without an exposure.
template <class F> unsigned MaskOf(ISkinModelExposure* exposure, F test)
{
    // The test runs only with an exposure, which lets the callers' lambdas take it by reference. A
    // zero mask means that the name was not requested.
    return exposure ? test(*exposure) : eRequestStandard;
}

} // namespace

bool CreateModelObjectProxies(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure)
{
    System::IThreadInvoker* proxySide = target.GetThreadInvoker();
    System::IThreadInvoker* sourceSide = source.GetThreadInvoker();

    // The names and objects are read on the source's own thread, which may
    // change its model meanwhile, and collected first: adding to the target
    // may notify listeners that must not run while the dictionary is walked.
    std::vector<std::pair<Core::CCharString, Runtime::IDynamicObject*>> entries;
    auto collect = [&source, &entries]
    {
        Core::CCharString prefix;
        const char* sourceName = source.GetName();
        // A source named "Synth" publishes "gain" as "Synth.gain"; with a null or empty name it
        // stays "gain".
        if (sourceName && *sourceName)
        {
            prefix.Assign(sourceName);
            prefix.Append(".");
        }
        ISkinDynamicObjectsDictionary& objects = source.GetExposedObjects();
        std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objectIterator(
            objects.CreateIterator());
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> nameIterator(
            objects.CreateNameIterator());
        // Both iterators advance together, so the n-th name must belong to the n-th object. The
        // loop ends with the shorter walk, and a skipped null object still moves both.
        for (objectIterator->MoveFirst(), nameIterator->MoveFirst();
             !objectIterator->IsEnd() && !nameIterator->IsEnd();
             objectIterator->MoveNext(), nameIterator->MoveNext())
        {
            Runtime::IDynamicObject* object = objectIterator->GetCurrent();
            if (!object)
                continue;
            Core::CCharString name(prefix);
            name.Append(nameIterator->GetCurrent());
            // The entry has its own text, but the object is a plain pointer that is used again
            // after the listing, so it must stay alive until then.
            entries.emplace_back(std::move(name), object);
        }
    };
    CFunctionCommand<decltype(collect)> command(collect);
    // The entries are read right after this block, so the command must have run by the time Invoke
    // returns true.
    if (sourceSide)
    {
        // a source whose thread is gone publishes nothing
        if (!sourceSide->Invoke(&command, false))
            return false;
    }
    else
    {
        command.Execute();
    }

    bool result = true;
    for (auto& entry : entries)
    {
        const char* name = entry.first.GetText();
        Runtime::IDynamicObject& object = *entry.second;
        const auto surfaceMask = [name](ISkinModelExposure& e) { return e.GetSurfaceRequestMask(name); };
        const auto curveMask = [name](ISkinModelExposure& e) { return e.GetCurveRequestMask(name); };
        const auto paramMask = [name](ISkinModelExposure& e) { return e.GetParamRequestMask(name); };
        // For strings the exposure is asked a yes-or-no question, and a yes is turned into the
        // standard mask.
        const auto stringMask = [name](ISkinModelExposure& e)
        { return e.IsNameRequested(name) ? unsigned(eRequestStandard) : 0u; };

        // Writable faces come before read-only ones, so an object offering both gets the writable
        // proxy. Once a face matches, a zero mask drops the object and later faces are not tried.
        if (auto* surface = Face<TSurfaceFace>(object))
        {
            // AddSurface stands left of && so that it runs even after an earlier failure: one
            // refused name turns the result false but does not stop the rest.
            if (unsigned mask = MaskOf(exposure, surfaceMask))
                result = target.AddSurface(name,
                                           static_cast<TSurfaceProxy*>(
                                               new CCaptureSurfaceMTProxy(surface, proxySide, sourceSide)),
                                           mask, 1) &&
                         result;
        }
        else if (auto* constSurface = Face<TConstSurfaceFace>(object))
        {
            if (unsigned mask = MaskOf(exposure, surfaceMask))
                result = target.AddSurface(name,
                                           static_cast<TConstSurfaceProxy*>(new CConstCaptureSurfaceMTProxy(
                                               constSurface, proxySide, sourceSide)),
                                           mask, 1) &&
                         result;
        }
        else if (auto* curve = Face<TCurveFace>(object))
        {
            if (unsigned mask = MaskOf(exposure, curveMask))
                result = target.AddCurve(name,
                                         static_cast<TCurveProxy*>(
                                             new CCaptureCurveMTProxy(curve, proxySide, sourceSide)),
                                         mask, 1) &&
                         result;
        }
        else if (auto* constCurve = Face<TConstCurveFace>(object))
        {
            if (unsigned mask = MaskOf(exposure, curveMask))
                result = target.AddCurve(name,
                                         static_cast<TConstCurveProxy*>(new CConstCaptureCurveMTProxy(
                                             constCurve, proxySide, sourceSide)),
                                         mask, 1) &&
                         result;
        }
        else if (auto* param = Face<TParamFace>(object))
        {
            if (unsigned mask = MaskOf(exposure, paramMask))
                result = target.AddParam(name,
                                         static_cast<TParamProxy*>(
                                             new CCaptureParamMTProxy(param, proxySide, sourceSide)),
                                         mask, 1) &&
                         result;
        }
        else if (auto* constParam = Face<TConstParamFace>(object))
        {
            if (unsigned mask = MaskOf(exposure, paramMask))
                result = target.AddParam(name,
                                         static_cast<TConstParamProxy*>(new CConstCaptureParamMTProxy(
                                             constParam, proxySide, sourceSide)),
                                         mask, 1) &&
                         result;
        }
        else if (auto* string = Face<TStringFace>(object))
        {
            if (unsigned mask = MaskOf(exposure, stringMask))
                result = target.AddString(name,
                                          static_cast<TStringProxy*>(
                                              new CCaptureStringMTProxy(string, proxySide, sourceSide)),
                                          mask, 1) &&
                         result;
        }
        else if (auto* constString = Face<TConstStringFace>(object))
        {
            if (unsigned mask = MaskOf(exposure, stringMask))
                result = target.AddString(name,
                                          static_cast<TConstStringProxy*>(new CConstCaptureStringMTProxy(
                                              constString, proxySide, sourceSide)),
                                          mask, 1) &&
                         result;
        }
    }
    // An empty source, or an exposure that requests nothing, also ends in true, as only a failed
    // add clears the result.
    return result;
}

} // namespace Orvel::SkinEngine
