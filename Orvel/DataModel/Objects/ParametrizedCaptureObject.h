#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/ConstantToCaptureParamAdapter.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/IParametrizedFunction.h"

namespace Orvel::DataModel::Objects
{

namespace Detail
{

// The results of the formula that stands in for one that did not build: no
// variable, and the default of the formula object's descriptor as value (0
// until bound to it). A clone is a plain constant of the current default.
class CDefaultConstant : public virtual Math::IConstant
{
public:
    void Bind(const IConstParamInfo* descriptor) { info = descriptor; }
    float GetValue() const override;
    Math::IConstant* Clone() const override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeId() const override;

private:
    const IConstParamInfo* info = nullptr;
};

// The descriptor's default curve.
class CDefaultCurveFunction : public virtual Math::IFunction
{
public:
    void Bind(const IConstCurveInfo* descriptor) { info = descriptor; }
    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeId() const override;

private:
    const IConstCurveInfo* info = nullptr;
};

// The default of the descriptor's value (z) axis, everywhere.
class CDefaultSurfaceFunction : public virtual Math::IBinaryFunction
{
public:
    void Bind(const IConstSurfaceInfo* descriptor) { info = descriptor; }
    float Evaluate(float x, float y) const override;
    Math::IBinaryFunction* Clone() const override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeId() const override;

private:
    const IConstSurfaceInfo* info = nullptr;
};

// An iterator over no name.
class CNoNameIterator : public virtual Containers::TIConstValueIterator<const char*>
{
public:
    bool IsEnd() const override { return true; }
    void SetEnd() override {}
    void MoveFirst() override {}
    void MoveNext() override {}
    const char* GetCurrent() const override { return nullptr; }
};

template <class F> struct TDefaultResult;
template <> struct TDefaultResult<Math::IConstant>
{
    typedef CDefaultConstant Type;
};
template <> struct TDefaultResult<Math::IFunction>
{
    typedef CDefaultCurveFunction Type;
};
template <> struct TDefaultResult<Math::IBinaryFunction>
{
    typedef CDefaultSurfaceFunction Type;
};

// The stand-in formula: no variable (every SetParameter answers false).
template <class F> class TDefaultFormula : public virtual Math::TIParametrizedFunction<F>
{
public:
    typedef typename TDefaultResult<F>::Type CResult;

    const F* GetFunction() const override { return &result; }
    bool SetParameterValue(const char*, float) override { return false; }
    bool SetParameterFunction(const char*, const Math::IFunction&) override { return false; }
    bool SetParameterBinaryFunction(const char*, const Math::IBinaryFunction&) override { return false; }
    Containers::TIConstValueIterator<const char*>* CreateValueNameIterator() const override
    {
        return new CNoNameIterator();
    }
    Containers::TIConstValueIterator<const char*>* CreateFunctionNameIterator() const override
    {
        return new CNoNameIterator();
    }
    Containers::TIConstValueIterator<const char*>* CreateBinaryFunctionNameIterator() const override
    {
        return new CNoNameIterator();
    }

    CResult& GetResult() { return result; }

private:
    CResult result;
};

} // namespace Detail

// A read-only capture object (a parameter, a curve or a surface) computed by
// a formula whose named variables are bound to other capture objects of the
// model. F is the formula's result (IConstant, IFunction, IBinaryFunction),
// C the read-only capture class that presents it (CConstantToCaptureParamAdapter,
// CConstCaptureCurve, CConstCaptureSurface), W the face under which the object
// is held and destroyed.
//
// A bound object's change writes its value into the formula's variable of
// that name and notifies the object's value change (only when the formula
// has a variable of that name and kind); readers evaluate on demand. The
// parameter's GetValue evaluates the formula on every call; a curve's or
// surface's GetValue is the formula's function itself, which keeps its
// identity while its variables change.
//
// Captures: the object's capture-begin event fires when the first bound
// source's gesture begins, its capture-end event after the last one ended.
// Each binding counts its source once and only for a gesture it saw begin,
// so an end without a begin changes nothing; a binding that goes (rebound,
// Disconnect, destruction) while its source is captured takes its part of
// the capture with it, and the end event fires when no other is left.
// IsCaptured is C's flag, which stays false.
//
// Sources are not owned and must outlive their bindings. No lock: the
// object, its sources and their listeners live on the model's thread.
template <class F, class C, class W> class TParametrizedCaptureObject : public C, public virtual W
{
public:
    typedef Math::TIParametrizedFunction<F> IFormula;
    typedef TIConstCaptureObject<float, IConstParamInfo> IParamSource;
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> ICurveSource;
    typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> ISurfaceSource;

    // Takes ownership of the formula. A null formula, or one without a
    // function, is replaced by a formula without variables whose value is
    // the default of the object's descriptor (the null one is destroyed).
    // Notifies nothing.
    explicit TParametrizedCaptureObject(IFormula* formula) : TParametrizedCaptureObject(SInit(formula)) {}

    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

    // Removes every binding, then destroys the formula and its function.
    ~TParametrizedCaptureObject() override
    {
        Disconnect();
        formula.reset();
    }

    // Binds the variable 'name' of that kind to the source, replacing an
    // earlier binding of the name, and applies the source's value at once.
    void AddParameter(const char* name, IParamSource& source) { Bind(parameters, name, source); }
    void AddParameter(const char* name, ICurveSource& source) { Bind(curves, name, source); }
    void AddParameter(const char* name, ISurfaceSource& source) { Bind(surfaces, name, source); }

    // Removes every binding; the formula keeps the values last written.
    void Disconnect() override
    {
        parameters.clear();
        curves.clear();
        surfaces.clear();
    }

    // False when the object stands in for a formula that did not build.
    bool HasFormula() const { return !isDefault; }
    const IFormula& GetFormula() const { return *formula; }
    // The bound sources whose gesture is in progress.
    int GetCaptureCount() const { return captureCount; }

private:
    // The formula taken over, or the stand-in for an unusable one.
    struct SInit
    {
        explicit SInit(IFormula* given)
            : formula(given && given->GetFunction() ? given : nullptr),
              standIn(formula ? nullptr : new Detail::TDefaultFormula<F>())
        {
            if (!formula)
                delete given;
        }
        IFormula* Get() const { return formula ? formula : standIn; }

        IFormula* formula;
        Detail::TDefaultFormula<F>* standIn;
    };

    // C over the formula's result, not owned by C.
    explicit TParametrizedCaptureObject(SInit init) requires std::is_constructible_v<C, const F*, int>
        : C(init.Get()->GetFunction(), 0), formula(init.Get()), isDefault(init.standIn != nullptr)
    {
        BindStandIn(init);
    }

    explicit TParametrizedCaptureObject(SInit init) requires(!std::is_constructible_v<C, const F*, int>)
        : C(init.Get()->GetFunction()), formula(init.Get()), isDefault(init.standIn != nullptr)
    {
        BindStandIn(init);
    }

    void BindStandIn(const SInit& init)
    {
        if (init.standIn)
            init.standIn->GetResult().Bind(&this->GetInfo());
    }

    template <class S> class THandler
    {
    public:
        THandler(const char* variable, TParametrizedCaptureObject* owner, S& source)
            : owner(owner), name(variable ? variable : ""), source(&source),
              beginCommand(this, &THandler::OnCaptureBegin), endCommand(this, &THandler::OnCaptureEnd),
              valueCommand(this, &THandler::OnValueChanged)
        {
            source.GetCaptureBeginEvent().AddListener(&beginCommand);
            source.GetCaptureEndEvent().AddListener(&endCommand);
            source.GetValueChangedEvent().AddListener(&valueCommand);
            OnValueChanged();
        }

        THandler(const THandler&) = delete;
        THandler& operator=(const THandler&) = delete;

        ~THandler()
        {
            source->GetCaptureBeginEvent().RemoveListener(&beginCommand);
            source->GetCaptureEndEvent().RemoveListener(&endCommand);
            source->GetValueChangedEvent().RemoveListener(&valueCommand);
            OnCaptureEnd();
        }

    private:
        void OnValueChanged()
        {
            if (owner->Apply(name.c_str(), source->GetValue()))
                owner->valueChangedEvent.Notify();
        }

        void OnCaptureBegin()
        {
            if (captured)
                return;
            captured = true;
            if (++owner->captureCount == 1)
                owner->captureBeginEvent.Notify();
        }

        void OnCaptureEnd()
        {
            if (!captured)
                return;
            captured = false;
            if (--owner->captureCount == 0)
                owner->captureEndEvent.Notify();
        }

        TParametrizedCaptureObject* owner;
        std::string name;
        S* source;
        Core::TCommand<THandler> beginCommand;
        Core::TCommand<THandler> endCommand;
        Core::TCommand<THandler> valueCommand;
        bool captured = false;
    };

    template <class S> using TMap = std::map<std::string, std::unique_ptr<THandler<S>>>;

    template <class S> void Bind(TMap<S>& map, const char* name, S& source)
    {
        const std::string key(name ? name : "");
        // The earlier binding goes before the new one takes effect.
        map.erase(key);
        auto handler = std::make_unique<THandler<S>>(key.c_str(), this, source);
        map[key] = std::move(handler);
    }

    bool Apply(const char* name, float value) { return formula->SetParameterValue(name, value); }
    bool Apply(const char* name, const Math::IFunction& value)
    {
        return formula->SetParameterFunction(name, value);
    }
    bool Apply(const char* name, const Math::IBinaryFunction& value)
    {
        return formula->SetParameterBinaryFunction(name, value);
    }

    std::unique_ptr<IFormula> formula;
    bool isDefault;
    TMap<IParamSource> parameters;
    TMap<ICurveSource> curves;
    TMap<ISurfaceSource> surfaces;
    int captureCount = 0;
};

// The formula parameter, curve and surface of skins.
typedef TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                   TIConstCaptureObjectWrapper<float, IConstParamInfo>>
    CFormulaCaptureParam;
typedef TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                   TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>
    CFormulaCaptureCurve;
typedef TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>
    CFormulaCaptureSurface;

} // namespace Orvel::DataModel::Objects
