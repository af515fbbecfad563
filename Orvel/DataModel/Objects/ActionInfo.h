#pragma once

#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/ObjectInfo.h"
#include "Orvel/Graphics/I2DGraphics.h"

namespace Orvel::DataModel::Objects
{

// An action's descriptor: name and description, and an optional icon.
class IConstActionInfo : public virtual IConstObjectInfo
{
public:
    // Null when there is none.
    virtual const Graphics::I2DGraphics* GetIcon() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo
{
public:
    // Destroys the icon held before when it was owned, then holds the new one
    // (owned = 1 hands it over). Nothing is notified.
    virtual void SetIcon(const Graphics::I2DGraphics* icon, int owned) = 0;
};

class CActionInfo : public CObjectInfo, public virtual IActionInfo
{
public:
    // Empty name and description, no icon.
    CActionInfo();
    CActionInfo(const CActionInfo&) = delete;
    CActionInfo& operator=(const CActionInfo&) = delete;
    ~CActionInfo() override;

    const Graphics::I2DGraphics* GetIcon() const override { return icon.Get(); }
    void SetIcon(const Graphics::I2DGraphics* newIcon, int owned) override;

private:
    Core::TOwnership<const Graphics::I2DGraphics> icon;
};

} // namespace Orvel::DataModel::Objects
