/*
 * Checks that the ad settings are readable with or without a scene component to hold them: with
 * none, the static reader falls back to 3 and 40.
 */
#include "mediation/AW_RemoteConfig.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "support/TestProcess.h"

namespace {

using quillon::adweave::AW_RemoteConfig;
using quillon::shared::RemoteData;

class AW_RemoteConfigTest : public testing_support::TestProcess {};

TEST_F(AW_RemoteConfigTest, WithoutAComponentReadersGetTheDefaults) {
    EXPECT_EQ(AW_RemoteConfig::Instance(), nullptr);
    EXPECT_EQ(AW_RemoteConfig::CurrentData(), (RemoteData{3, 40}));
}

TEST_F(AW_RemoteConfigTest, DataIsNeverAbsent) {
    auto& remote = engine::GameObject::Create("AdWeave").AddComponent<AW_RemoteConfig>();
    EXPECT_EQ(remote.Data(), (RemoteData{3, 40}));
    // Data() returns a reference, so this write reaches the static reader too; 3 stays as it was.
    remote.Data().GameplayAdInterval = 25;
    EXPECT_EQ(AW_RemoteConfig::CurrentData(), (RemoteData{3, 25}));
    remote.SetData({7, 60});
    EXPECT_EQ(AW_RemoteConfig::CurrentData(), (RemoteData{7, 60}));
}

}  // namespace
