/*
 * Drives one viewer through four small interfaces: connecting a source, counting updates,
 * disconnecting and holding a refresh period. The viewer stores only the address of the source, so
 * the source must outlive the connection. Calls arrive through interface pointers, through a
 * command that binds its argument early, and through an event provider that runs a registered
 * command.
 */
#include "Orvel/Core/Connect.h"
#include "Orvel/Core/Disconnect.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/Core/Update.h"
#include "Orvel/Core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orvel::Core;

namespace
{

struct CSource
{
    int id = 0;
};

class CViewer : public virtual TIConnect<const CSource>,
                public virtual IUpdate,
                public virtual IDisconnect,
                public virtual IRefreshTime
{
public:
    void Connect(const CSource& newSource) override { source = &newSource; }
    void Update() override { ++updates; }
    void Disconnect() override { source = nullptr; }
    void SetRefreshTime(int milliseconds) override { period = milliseconds; }
    int GetRefreshTime() const override { return period; }

    const CSource* source = nullptr;
    int updates = 0;
    int period = 0;
};

} // namespace

TEST(Connect, DeferredConnectionAndUpdateThroughCommands)
{
    CViewer viewer;
    CSource source;
    TIConnect<const CSource>* connectFace = &viewer;
    // Built now, run later once the objects exist.
    TArgCommandWrapper<TArgCommand<TIConnect<const CSource>, const CSource&>> connect(
        connectFace, &TIConnect<const CSource>::Connect, source);
    // Building the wrapper must not call Connect; that happens in Execute, so the viewer still
    // holds null here.
    EXPECT_EQ(nullptr, viewer.source);
    connect.Execute();
    EXPECT_EQ(&source, viewer.source);

    IUpdate* updateFace = &viewer;
    TCommand<IUpdate> update(updateFace, &IUpdate::Update);
    // Declared after the command and therefore destroyed before it, so the provider does not
    // outlive the listener it points to.
    CEventProvider changed;
    changed.AddListener(&update);
    changed.Notify();
    EXPECT_EQ(1, viewer.updates);

    IDisconnect* disconnectFace = &viewer;
    disconnectFace->Disconnect();
    EXPECT_EQ(nullptr, viewer.source);

    IRefreshTime* refresh = &viewer;
    refresh->SetRefreshTime(40);
    EXPECT_EQ(40, refresh->GetRefreshTime());
}
