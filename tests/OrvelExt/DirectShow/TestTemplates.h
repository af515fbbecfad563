#pragma once

#include "OrvelExt/DirectShow/ClassFactory.h"

#include <windows.h>

// The class-template table of the test executable (g_Templates): the classes
// that the class-factory tests create through DllGetClassObject.

namespace OrvelExt::DirectShow::Tests
{

// A CUnknown with IPersist (answering its class identifier); counts its
// destructions.
class CTestObject : public CUnknown, public IPersist
{
public:
    explicit CTestObject(IUnknown* outer);
    ~CTestObject() override;

    ORVEL_DECLARE_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;

    static LONG DestroyedCount();
};

// Creates CTestObject; its init routine counts its calls (InitRoutineCalls).
inline constexpr CLSID kTestObjectClass = {
    0xbba55f0d, 0x2994, 0x48b7, {0x96, 0xe2, 0xd2, 0x3c, 0xad, 0xd6, 0x27, 0x56}};
// Its create function does what CreateMode says.
inline constexpr CLSID kScriptedClass = {
    0xcc20d57d, 0x8095, 0x4c1b, {0xae, 0x22, 0x8d, 0xf0, 0xe7, 0x04, 0x2c, 0x66}};
// A template without create function.
inline constexpr CLSID kNoCreateClass = {
    0x101138eb, 0x88bc, 0x429e, {0x98, 0xad, 0xe2, 0x4e, 0xa3, 0xcc, 0xa9, 0xc5}};
// No template has it.
inline constexpr CLSID kUnknownClass = {
    0xcd0d7283, 0x580e, 0x4922, {0xa5, 0xf0, 0xa4, 0xdb, 0x4a, 0xf5, 0xbe, 0x04}};

enum class ECreateMode
{
    Object,            // a new CTestObject, result untouched
    NullWithoutResult, // null, result untouched
    NullWithResult,    // null, result E_ACCESSDENIED
    ObjectWithFailure, // a new CTestObject, result E_ABORT
    ThrowBadAlloc,     // throws std::bad_alloc
    ThrowOther,        // throws an int
};

// What the scripted create function does next (test threads only, one at a time).
void SetCreateMode(ECreateMode mode);
// Calls of the init routine of kTestObjectClass with TRUE and with FALSE.
LONG InitRoutineCalls(BOOL loading);

} // namespace OrvelExt::DirectShow::Tests
