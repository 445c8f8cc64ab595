// The help text file: created when missing, never overwritten, reloaded on demand.
#include "app_fixture.hpp"

#include "app/info_text.hpp"
#include "common/text_file.hpp"

using InfoTextTest = AppTest;

TEST_F(InfoTextTest, MissingFileIsCreatedWithTheTenDefaultLines) {
    const std::string text = load_info_text();
    EXPECT_EQ(text, kDefaultInfoText);
    const std::string written = read_bytes("info.txt");
    EXPECT_EQ(written, kDefaultInfoText);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 10);
    // The first line is a rule of 60 equals signs, so with its line feed it takes 61 characters.
    EXPECT_EQ(written.substr(0, 61), std::string(60, '=') + "\n");
    EXPECT_NE(written.find("\n              ORVANE - MINI WIKI\n"), std::string::npos);
    EXPECT_NE(written.find("Ouvrez \"⚙ Paramètres de Communication\", choisissez"), std::string::npos);
    EXPECT_EQ(written.back(), '\n');
}

TEST_F(InfoTextTest, ExistingFileIsShownAsItIs) {
    write_bytes("info.txt", "Mes notes\r\n★ 7.074 MHz FT8 ★\n");
    EXPECT_EQ(load_info_text(), "Mes notes\r\n★ 7.074 MHz FT8 ★\n");
}

// In UTF-8 the byte E9 opens a three-byte sequence, but a plain "r" follows it, so the text is not
// valid. The operator's file must survive that: the default is shown but not written over it.
TEST_F(InfoTextTest, LegacyEncodedFileShowsTheDefaultAndIsKept) {
    const std::string latin1 = "Notes de l'op\xE9rateur\n";
    write_bytes("info.txt", latin1);
    EXPECT_EQ(load_info_text(), kDefaultInfoText);
    EXPECT_EQ(read_bytes("info.txt"), latin1);
}

// Unlike loading, reloading never falls back to the default and never creates the file. An empty
// result tells the caller to keep the text it already shows, be the file unreadable or gone.
TEST_F(InfoTextTest, ReloadReadsTheFileOrKeepsWhatIsShown) {
    write_bytes("info.txt", "version 2\n");
    EXPECT_EQ(reload_info_text(), "version 2\n");

    write_bytes("info.txt", "caf\xE9\n");
    EXPECT_FALSE(reload_info_text());
    EXPECT_EQ(read_bytes("info.txt"), "caf\xE9\n");

    std::filesystem::remove("info.txt");
    EXPECT_FALSE(reload_info_text());
    EXPECT_FALSE(std::filesystem::exists("info.txt"));
}

TEST_F(InfoTextTest, UnwritableDirectoryStillShowsTheDefault) {
    std::filesystem::create_directory("info.txt");  // cannot be read or created as a file
    EXPECT_EQ(load_info_text(), kDefaultInfoText);
    EXPECT_TRUE(std::filesystem::is_directory("info.txt"));
}

// One byte over the limit is enough to be turned away. The size is checked again at the end
// because replacing the file with the default would have changed it.
TEST_F(InfoTextTest, OversizedFileIsNeitherReadNorReplaced) {
    write_bytes("info.txt", "notes\n");
    std::filesystem::resize_file("info.txt", kMaxTextFileBytes + 1);
    EXPECT_EQ(load_info_text(), kDefaultInfoText);
    EXPECT_FALSE(reload_info_text());
    EXPECT_EQ(std::filesystem::file_size("info.txt"), kMaxTextFileBytes + 1);
}
