// The unlock tally: replies matched to the commands in order, the lateness
// it learns, and what it takes as unheard.

#include "link/ReplyHeaders.h"
#include "link/Unlock.h"

#include <gtest/gtest.h>

namespace {

using vxlink::LockState;
using vxlink::UnlockTally;

const QString Unlocked = QLatin1String(vxlink::UnlockedVx300.hex);
const QString Unlocked400 = QLatin1String(vxlink::UnlockedVx400.hex);
const QString Locked = QLatin1String(vxlink::LockedReply.hex);

// A retry answered after the late reply of the first command: the reply to
// the last command counts, also when it arrives split over two reads.
TEST(UnlockTally, TheReplyToTheLastCommandCounts)
{
    UnlockTally t;
    EXPECT_FALSE(t.answered());
    t.sent(0);
    t.sent(1500);
    t.read(Unlocked + Locked.left(5), 2000);
    EXPECT_FALSE(t.answered());
    EXPECT_EQ(t.last(), LockState::Unlocked);
    t.read(Locked.mid(5), 2500);
    EXPECT_TRUE(t.answered());
    EXPECT_EQ(t.last(), LockState::Locked);
    t.sent(3000);
    t.read(QStringLiteral("0D0A") + Unlocked400 + QStringLiteral("0D0A"), 3500);
    EXPECT_TRUE(t.answered());
    EXPECT_EQ(t.last(), LockState::Unlocked);
    EXPECT_TRUE(t.lastFromVx400());
}

TEST(UnlockTally, WaitsLongerOnceAReplyCameLate)
{
    UnlockTally t;
    EXPECT_EQ(t.waitMs(1000), 1000);
    t.sent(0);
    t.read(Locked, 500); // in time
    EXPECT_EQ(t.waitMs(1000), 1000);
    t.sent(1000);
    t.read(Unlocked, 5000); // 4 s late
    EXPECT_EQ(t.waitMs(1000), 5000);
    EXPECT_EQ(t.waitMs(2000), 6000);
}

TEST(UnlockTally, UnansweredCommandsAreForgottenOrRestarted)
{
    // A command without a reply after the wait: the last reply tells the state.
    UnlockTally t;
    t.sent(0);
    t.read(Unlocked, 300);
    t.sent(1000);
    EXPECT_FALSE(t.answered());
    t.forgetUnanswered();
    EXPECT_TRUE(t.answered());
    EXPECT_EQ(t.last(), LockState::Unlocked);

    // Nothing heard at all (a form the instrument ignores): the commands go,
    // and the first reply of the next form answers its own command.
    UnlockTally ignored;
    for (int i = 0; i < 5; ++i)
        ignored.sent(i * 1000);
    ignored.restartIfNothingHeard();
    ignored.sent(6000);
    ignored.read(Unlocked, 6500);
    EXPECT_TRUE(ignored.answered());
    EXPECT_EQ(ignored.waitMs(1000), 1000); // not taken as 6.5 s late

    // Other text, a reply of another kind and half replies count for nothing.
    UnlockTally other;
    other.sent(0);
    other.read(QStringLiteral("554E4C78303939") + Unlocked.left(13), 100);
    EXPECT_FALSE(other.heardAny());
}

} // namespace
