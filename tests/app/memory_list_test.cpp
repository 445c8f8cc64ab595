// How the memory lists group, pick out and describe the memories.
#include "app_fixture.hpp"

#include "app/memory_list.hpp"

using MemoryListTest = AppTest;

TEST_F(MemoryListTest, CategoriesInByteOrderEachWithItsMemoriesByFrequency) {
    const RadioApp app(no_ports());
    // The groups hold pointers into the application's list, so that list must outlive them and
    // stay unchanged while they are used.
    const MemoryGroups groups = group_by_category(app.lists.memories);

    std::vector<std::string> categories;
    for (const auto& [category, memories] : groups) categories.push_back(category);
    // The order follows the UTF-8 bytes, not an alphabet: the first two names begin with byte E2
    // and the last two with F0, so the emoji decides before any letter.
    EXPECT_EQ(categories, (std::vector<std::string>{"⏰ SIGNAUX HORAIRES", "✈️ AVIATION & VOLMET",
                                                    "📻 RADIODIFFUSION (SWL)", "🔴 URGENCE & SÉCURITÉ HF"}));
    std::vector<std::uint64_t> time_signals;
    for (const MemoryRecord* memory : groups.at("⏰ SIGNAUX HORAIRES")) time_signals.push_back(memory->frequency);
    EXPECT_EQ(time_signals, (std::vector<std::uint64_t>{3'330'000, 4'996'000, 5'000'000, 7'850'000, 10'000'000,
                                                        14'996'000, 15'000'000}));
    EXPECT_TRUE(group_by_category({}).empty());
}

// The limit itself is included: 1000 Hz apart is on frequency, 1001 Hz is not. The row with memory
// 0 and radio 1000 guards against an unsigned subtraction that wraps round to a huge distance.
TEST(MemoryListTextTest, OnFrequencyWithinOneKilohertzEitherSide) {
    const struct {
        std::uint64_t memory, radio;
        bool on;
    } cases[] = {
        {7'100'500, 7'100'000, true},  {7'100'000, 7'098'999, false}, {7'101'000, 7'100'000, true},
        {7'101'001, 7'100'000, false}, {7'099'000, 7'100'000, true},  {0, 1'000, true},
    };
    for (const auto& c : cases) EXPECT_EQ(on_frequency(c.memory, c.radio), c.on) << c.memory << " " << c.radio;
}

TEST(MemoryListTextTest, TagAndFrequencyTexts) {
    EXPECT_EQ(memory_tag({1, "c", "n", 7'100'000, Mode::usb, false, 1, 1}), "[USB / FIL1 / AMP1]");
    EXPECT_EQ(memory_tag({1, "c", "n", 7'100'000, Mode::lsb, true, 3, 0}), "[LSB-D / FIL3 / AMP0]");
    EXPECT_EQ(memory_tag({1, "c", "n", 7'100'000, Mode::fm, false, 2, 2}), "[FM / FIL2 / AMP2]");

    // The megahertz are padded to three digits and the decimals stop at the kilohertz, so 153000
    // Hz gives 000.153 and all texts below 1000 MHz have equal length.
    EXPECT_EQ(manager_megahertz(7'100'000), "007.100 MHz");
    EXPECT_EQ(manager_megahertz(14'074'000), "014.074 MHz");
    EXPECT_EQ(manager_megahertz(153'000), "000.153 MHz");
    EXPECT_EQ(manager_megahertz(123'456'000), "123.456 MHz");
}
