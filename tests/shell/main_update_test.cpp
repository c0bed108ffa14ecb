// The update check's answers when no server is set, the address is not
// https, or the server cannot be reached.
#include "shell_test.h"

#include "core/base/ini_file.h"
#include "core/platform/paths.h"
#include "support/gui_input.h"

namespace tav {
namespace {

class MainUpdate : public test::ShellTest {
protected:
    void Server(const std::string& address) {
        IniFile ini(ConfigIniPath());
        ini.WriteString("setup", "UpdateServer", address);
        ini.Save();
    }
    TfrmMain w;
};

TEST_F(MainUpdate, NoServerSetSaysSo) {
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muUpdate"));
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "没有设置升级服务器地址!");
    EXPECT_EQ(test::Ui().last().flags, MB_INFORMATION);
}

TEST_F(MainUpdate, AddressThatIsNoHttpsUrlIsRefused) {
    for (const char* server : {"http://127.0.0.1:1", "https://///"}) {
        test::Ui().reset();
        Server(server);
        ASSERT_TRUE(test::ChooseMenuEntry(&w, "muUpdate"));
        ASSERT_EQ(test::Ui().shown.size(), 1u) << server;
        EXPECT_EQ(test::Ui().last().text, "升级服务器地址无效! 应为 https:// 开头的网址.");
    }
}

TEST_F(MainUpdate, UnreachableServerIsAFailureNotTheLatestVersion) {
    // Nothing listens on port 1 of the loopback address; the scheme is
    // taken in any letter case.
    for (const char* server : {"https://127.0.0.1:1", "HTTPS://127.0.0.1:1"}) {
        test::Ui().reset();
        Server(server);
        ASSERT_TRUE(test::ChooseMenuEntry(&w, "muUpdate"));
        ASSERT_EQ(test::Ui().shown.size(), 1u) << server;
        EXPECT_EQ(test::Ui().last().text.rfind("无法连接到更新服务器!", 0), 0u) << test::Ui().last().text;
        EXPECT_EQ(test::Ui().last().flags, MB_EXCLAMATION);
    }
}

} // namespace
} // namespace tav
