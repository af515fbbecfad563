#pragma once

namespace Orvel::Core
{

class IDirty
{
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual ~IDirty() {}
};

// A dirty flag, clean after construction. It raises no event.
class CDirty : public virtual IDirty
{
public:
    CDirty() = default;
    ~CDirty() override {}

    bool IsDirty() const override { return dirty; }
    void ClearDirty() override { dirty = false; }
    virtual void SetDirty() { dirty = true; }

private:
    bool dirty = false;
};

} // namespace Orvel::Core
