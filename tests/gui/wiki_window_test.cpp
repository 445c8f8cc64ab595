// The mini-wiki window shows info.txt and reloads it on demand.
#include "gui_fixture.hpp"

#include "app/info_text.hpp"
#include "gui/panels/floating_windows.hpp"

using WikiWindowTest = GuiTest;

TEST_F(WikiWindowTest, ReloadShowsTheEditedFileAndKeepsTheTextWhenItIsGone) {
    EXPECT_EQ(app->info_text, kDefaultInfoText);
    ui->view.show_wiki_window = true;
    ui->frames(2);

    write_bytes("info.txt", "Nouvelle aide 📻\n");
    ASSERT_TRUE(ui->click(wiki_window_title(), "Recharger info.txt"));
    EXPECT_EQ(app->info_text, "Nouvelle aide 📻\n");

    std::filesystem::remove("info.txt");
    ASSERT_TRUE(ui->click(wiki_window_title(), "Recharger info.txt"));
    EXPECT_EQ(app->info_text, "Nouvelle aide 📻\n");
    // A failed reload must not create the file anew either.
    EXPECT_FALSE(std::filesystem::exists("info.txt"));

    // A lone \xE9 is é in Latin-1 but not valid UTF-8, so the file is refused and the text already
    // shown stays.
    write_bytes("info.txt", "ancien fichier \xE9\n");
    ASSERT_TRUE(ui->click(wiki_window_title(), "Recharger info.txt"));
    EXPECT_EQ(app->info_text, "Nouvelle aide 📻\n");
}

// 200 lines are far taller than the window. The button is looked up without any scrolling, so it
// is found only if the long text has not pushed it out of reach.
TEST_F(WikiWindowTest, LongTextScrollsWhileTheButtonStaysVisible) {
    std::string long_text;
    for (int i = 0; i < 200; ++i) long_text += "Ligne " + std::to_string(i) + "\n";
    app->info_text = long_text;
    ui->view.show_wiki_window = true;
    ui->frames(3);
    EXPECT_TRUE(ui->locate(wiki_window_title(), "Recharger info.txt"));
}
