#pragma once
// An application in a fresh working directory, drawn by the headless harness.
#include <gtest/gtest.h>

#include <optional>

#include "app/radio_app.hpp"
#include "fake_link.hpp"
#include "temp_workdir.hpp"
#include "ui_harness.hpp"

inline constexpr const char* kTopBar = "##top_bar";
inline constexpr const char* kCentral = "##central";

class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        AppServices services;
        services.list_ports = [] { return std::vector<std::string>{}; };
        app.emplace(services);
        ui.emplace(*app);
    }

    TempWorkdir workdir;
    std::optional<RadioApp> app;
    std::optional<UiHarness> ui;
};
