// The serial settings window.
#include "gui_fixture.hpp"

#include "gui/panels/floating_windows.hpp"

using CommWindowTest = GuiTest;

TEST_F(CommWindowTest, TypedPortNameIsUsedAsIs) {
    app->show_comm_window = true;
    ui->frames(2);
    ASSERT_TRUE(ui->click(kCommWindowTitle, "##port_manual"));
    ui->tap_key(ImGuiKey_End);
    ui->tap_key(ImGuiKey_Backspace);
    ui->type_text("9");
    EXPECT_EQ(app->port_name, "COM9");
}

TEST_F(CommWindowTest, RefreshFindsNewPortsWithoutChangingTheChoice) {
    AppServices services;
    int calls = 0;
    services.list_ports = [&calls] {
        return ++calls == 1 ? std::vector<std::string>{} : std::vector<std::string>{"/dev/ttyUSB0"};
    };
    app.emplace(services);
    app->show_comm_window = true;
    ui->frames(2);
    ASSERT_TRUE(ui->click(kCommWindowTitle, "Rafraîchir"));
    EXPECT_EQ(app->available_ports, (std::vector<std::string>{"/dev/ttyUSB0"}));
    EXPECT_EQ(app->port_name, "COM3");
}

TEST_F(CommWindowTest, ControlsIgnoreInputWhileConnected) {
    int enumerations = 0;
    AppServices services;
    services.list_ports = [&enumerations] {
        ++enumerations;
        return std::vector<std::string>{"/dev/ttyUSB0"};
    };
    app.emplace(services);
    app->show_comm_window = true;
    const auto field = ui->locate(kCommWindowTitle, "##port_manual");
    const auto refresh = ui->locate(kCommWindowTitle, "Rafraîchir");
    ASSERT_TRUE(field && refresh);
    app->connected = true;
    ui->click_at(*field);
    ui->type_text("X");
    ui->click_at(*refresh);
    EXPECT_EQ(app->port_name, "/dev/ttyUSB0");
    EXPECT_EQ(enumerations, 1);
}
