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
        app.emplace(test_services());
        ui.emplace(*app);
    }

    // No serial ports, and the clock the test sets in `wall_seconds`.
    AppServices test_services() {
        AppServices services;
        services.list_ports = [] { return std::vector<std::string>{}; };
        services.wall_seconds = [this] { return wall_seconds; };
        return services;
    }

    std::int64_t wall_seconds = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
    TempWorkdir workdir;
    std::optional<RadioApp> app;
    std::optional<UiHarness> ui;
};
