#pragma once
// Test fixture: the configuration window offscreen, without an instrument,
// in English on a serial link to a VX300, at a fixed virtual time.

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace configwin {

class ConfigOffscreen : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void SetUp() override
    {
        texts::setTableLanguage(texts::Language::English);
        common::Settings_Cache.comType = QStringLiteral("Serial");
        common::Abort_Flag = QStringLiteral("No");
        common::Instrument_Code = QStringLiteral("VX3");
    }
    void TearDown() override { texts::setTableLanguage(texts::Language::English); }

    platform::clock::VirtualClock clock{QDateTime(QDate(2024, 3, 9), QTime(10, 0, 0))};
    platform::clock::ScopedClock useClock{clock};
};

} // namespace configwin
