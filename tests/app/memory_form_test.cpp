// The memory form: reading the typed frequency, when the form may be saved, and what saving,
// capturing, editing, cancelling and deleting do to the buffers and the table.
#include "app_fixture.hpp"

#include <algorithm>
#include <limits>

#include "app/memory_form.hpp"

namespace {

// Searches the application's own list, not the store, and returns a copy of the first match, so
// the result stays usable after a later save or delete changes the list.
std::optional<MemoryRecord> memory_named(const RadioApp& app, const std::string& name) {
    for (const MemoryRecord& memory : app.lists.memories)
        if (memory.name == name) return memory;
    return std::nullopt;
}

}  // namespace

// Comma and point both serve as the decimal mark, but only one may appear. The whole text has to
// be a number: one trailing space or a unit gives nothing instead of a partial reading.
TEST(MemoryFormTextTest, TypedMegahertzGiveHertzOrNothing) {
    // 1e20 MHz is 1e26 Hz, far beyond the roughly 1.8e19 that 64 bits hold, so the result stops at
    // the largest value; a negative number stops at 0 in the same way.
    constexpr auto kLargest = std::numeric_limits<std::uint64_t>::max();
    const struct {
        const char* typed;
        std::optional<std::uint64_t> hz;
    } cases[] = {
        {"14,074", 14'074'000},
        {"14.074", 14'074'000},
        {"7", 7'000'000},
        {".5", 500'000},
        {"5.", 5'000'000},
        {"+7.1", 7'100'000},
        {"1e1", 10'000'000},
        {"4.074958", 4'074'958},   // lands just below a whole hertz when multiplied in binary
        {"32,890401", 32'890'401},
        {"0.0000005", 0},          // truncated toward zero
        {"-1", 0},
        {"1e20", kLargest},
        {"14.074 ", std::nullopt},  // no trimming
        {" 14.074", std::nullopt},
        {"", std::nullopt},
        {"14.07.4", std::nullopt},
        {"14,074,5", std::nullopt},
        {"+-7", std::nullopt},
        {"0x10", std::nullopt},
        {"7MHz", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parse_megahertz(c.typed), c.hz);
    }
}

// The form shows six decimals, which is exactly one hertz, so nothing is lost in the text. The
// risk lies in reading it back: plain truncation of 4.074958 times a million would give 4074957.
TEST(MemoryFormTextTest, EveryFrequencyTheFormShowsReadsBackToTheSameHertz) {
    EXPECT_EQ(form_megahertz(7'100'000), "7.100000");
    EXPECT_EQ(form_megahertz(14'074'000), "14.074000");
    EXPECT_EQ(form_megahertz(30'000), "0.030000");
    EXPECT_EQ(form_megahertz(80'000'001), "80.000001");
    // Editing and saving a memory must not move it by a hertz.
    for (std::uint64_t hz = 0; hz <= 80'000'000; hz += 997) {
        // A step of 997 shares no factor with 10, so the final digits keep changing and some
        // 80,000 values cover the range up to 80 MHz without trying every hertz.
        ASSERT_EQ(parse_megahertz(form_megahertz(hz)), hz) << hz;
    }
}

TEST(MemoryFormTextTest, BlankTextsAndShortModeNames) {
    // Blank covers Unicode spaces too, here the no-break space and the ideographic space. A byte
    // that is not valid UTF-8 counts as filled.
    for (const char* blank : {"", "   ", "\t\n", "\u00A0\u3000"}) EXPECT_TRUE(is_blank(blank)) << blank;
    for (const char* filled : {" a ", "📻", ".", "\xFF"}) EXPECT_FALSE(is_blank(filled)) << filled;

    const std::pair<Mode, const char*> names[] = {
        {Mode::lsb, "Lsb"}, {Mode::usb, "Usb"}, {Mode::am, "Am"}, {Mode::cw, "Cw"},
        {Mode::fm, "Fm"},
    };
    for (const auto& [mode, name] : names) EXPECT_EQ(short_mode_name(mode), name);
}

// Each test starts from a form that could be saved as it stands, so a test changes only what it is
// about.
class MemoryFormTest : public AppTest {
protected:
    MemoryFormTest() : app(no_ports()) {
        app.memory_form.category = "⏰ SIGNAUX HORAIRES";
        app.memory_form.name = "Essai";
        app.memory_form.frequency = "14,074";
    }

    RadioApp app;
};

TEST_F(MemoryFormTest, ValidOnlyWithAReadableFrequencyAndACategoryAndAName) {
    EXPECT_TRUE(memory_form_valid(app.memory_form));
    const struct {
        // A pointer to member lets one loop spoil any of the three text fields.
        std::string MemoryForm::*field;
        const char* text;
    } spoilers[] = {
        {&MemoryForm::frequency, "14.074 "},
        {&MemoryForm::frequency, ""},
        {&MemoryForm::name, "   "},
        {&MemoryForm::name, ""},
        {&MemoryForm::category, " \t"},
    };
    for (const auto& spoiler : spoilers) {
        SCOPED_TRACE(spoiler.text);
        // The good text is put back after each round, so every refusal comes from a single bad
        // field.
        const std::string kept = app.memory_form.*spoiler.field;
        app.memory_form.*spoiler.field = spoiler.text;
        EXPECT_FALSE(memory_form_valid(app.memory_form));
        // Saving has to check validity itself and not rely on its caller: the store must still
        // hold the 23 memories it started with.
        save_memory_form(app);
        EXPECT_EQ(StationDb::list_memories().size(), 23u);
        app.memory_form.*spoiler.field = kept;
    }
}

TEST_F(MemoryFormTest, AddingStoresAsTypedAndEmptiesOnlyNameAndFrequency) {
    app.memory_form.name = " Balise FT8 ";
    app.memory_form.mode = Mode::usb;
    app.memory_form.is_data = true;
    app.memory_form.filter = 2;
    app.memory_form.preamp = 1;
    save_memory_form(app);

    const auto stored = memory_named(app, " Balise FT8 ");  // untrimmed
    ASSERT_TRUE(stored);
    // The store hands out the id, so it is taken from the record found; all the other fields are
    // compared with what the form held.
    EXPECT_EQ(*stored, (MemoryRecord{stored->id, "⏰ SIGNAUX HORAIRES", " Balise FT8 ", 14'074'000, Mode::usb,
                                     true, 2, 1}));
    // Saving must also refresh the list in the application, or the window would go on showing the
    // table without the new memory.
    EXPECT_EQ(app.lists.memories, StationDb::list_memories());
    EXPECT_EQ(app.memory_form.name, "");
    EXPECT_EQ(app.memory_form.frequency, "");
    EXPECT_EQ(app.memory_form.category, "⏰ SIGNAUX HORAIRES");
    EXPECT_EQ(app.memory_form.mode, Mode::usb);
    EXPECT_TRUE(app.memory_form.is_data);
    EXPECT_EQ(app.memory_form.filter, 2);
    EXPECT_EQ(app.memory_form.preamp, 1);
    EXPECT_FALSE(app.memory_form.editing_id);
}

TEST_F(MemoryFormTest, EditingFillsTheFormAndSavingUpdatesThatMemory) {
    // Only this copy is altered, not the store. The values reach the table through the form alone,
    // so the record checked after the save shows that each field was carried over.
    MemoryRecord target = app.lists.memories.front();
    target.frequency = 7'100'000;
    target.mode = Mode::lsb;
    target.is_data = true;
    target.filter = 3;
    target.preamp = 2;
    edit_memory(app.memory_form, target);
    EXPECT_EQ(app.memory_form.editing_id, target.id);
    EXPECT_EQ(app.memory_form.category, target.category);
    EXPECT_EQ(app.memory_form.name, target.name);
    EXPECT_EQ(app.memory_form.frequency, "7.100000");
    EXPECT_EQ(app.memory_form.mode, Mode::lsb);
    EXPECT_TRUE(app.memory_form.is_data);
    EXPECT_EQ(app.memory_form.filter, 3);
    EXPECT_EQ(app.memory_form.preamp, 2);

    app.memory_form.name = "Renommée";
    save_memory_form(app);
    EXPECT_FALSE(app.memory_form.editing_id);
    // The count stays at 23 and the id is unchanged: the save updated the row instead of adding a
    // second one.
    EXPECT_EQ(app.lists.memories.size(), 23u);
    const auto updated = memory_named(app, "Renommée");
    ASSERT_TRUE(updated);
    EXPECT_EQ(*updated, (MemoryRecord{target.id, target.category, "Renommée", 7'100'000, Mode::lsb, true, 3, 2}));
    EXPECT_EQ(app.memory_form.name, "");
    EXPECT_EQ(app.memory_form.frequency, "");
}

TEST_F(MemoryFormTest, CancelReturnsToAddingAndKeepsTheCategory) {
    edit_memory(app.memory_form, app.lists.memories.back());
    cancel_memory_edit(app.memory_form);
    EXPECT_FALSE(app.memory_form.editing_id);
    EXPECT_EQ(app.memory_form.name, "");
    EXPECT_EQ(app.memory_form.frequency, "");
    // The category that stays is the one of the memory that was being edited, not the one the form
    // held before.
    EXPECT_EQ(app.memory_form.category, app.lists.memories.back().category);
    EXPECT_EQ(app.lists.memories, StationDb::list_memories());
}

TEST_F(MemoryFormTest, CaptureTakesTheRadioStateAndLeavesCategoryNameAndEditing) {
    // Capturing in the middle of an edit must keep this id, otherwise the next save would add a
    // new memory instead of updating the chosen one.
    app.memory_form.editing_id = 4;
    RadioState& s = app.state;
    s.frequency = 14'074'000;
    s.mode = Mode::cw;
    s.is_data_mode = true;
    s.filter = 3;
    s.preamp = 2;
    capture_radio_state(app);
    EXPECT_EQ(app.memory_form.frequency, "14.074000");
    EXPECT_EQ(app.memory_form.mode, Mode::cw);
    EXPECT_TRUE(app.memory_form.is_data);
    EXPECT_EQ(app.memory_form.filter, 3);
    EXPECT_EQ(app.memory_form.preamp, 2);
    EXPECT_EQ(app.memory_form.category, "⏰ SIGNAUX HORAIRES");
    EXPECT_EQ(app.memory_form.name, "Essai");
    EXPECT_EQ(app.memory_form.editing_id, 4);
}

TEST_F(MemoryFormTest, DeletingTheMemoryBeingEditedKeepsEditingAndTheLaterSaveChangesNothing) {
    const MemoryRecord target = app.lists.memories.front();
    edit_memory(app.memory_form, target);
    remove_memory(app, target.id);
    EXPECT_EQ(app.lists.memories.size(), 22u);
    EXPECT_EQ(app.memory_form.editing_id, target.id);

    app.memory_form.name = "Fantôme";
    // The form still names the deleted id, so this save is an update that finds no row. It must
    // not turn into an insertion, yet it ends the editing all the same.
    save_memory_form(app);
    EXPECT_FALSE(memory_named(app, "Fantôme"));
    EXPECT_EQ(app.lists.memories.size(), 22u);
    EXPECT_FALSE(app.memory_form.editing_id);
}

TEST_F(MemoryFormTest, DeletingEveryMemoryBringsTheDefaultsBackUnderNewIds) {
    std::int32_t highest = 0;
    // The highest id is noted before anything is deleted, since it is what tells the old memories
    // from the refilled ones.
    for (const MemoryRecord& memory : app.lists.memories) highest = std::max(highest, memory.id);
    while (!app.lists.memories.empty() && app.lists.memories.front().id <= highest) remove_memory(app, app.lists.memories.front().id);

    ASSERT_EQ(app.lists.memories.size(), 23u);
    for (const MemoryRecord& memory : app.lists.memories) EXPECT_GT(memory.id, highest);
}
