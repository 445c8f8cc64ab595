// The memory manager window and the "MEM." page, used like an operator would.
#include "draw_probe.hpp"
#include "gui_fixture.hpp"

#include "app/memory_list.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/panels/floating_windows.hpp"
#include "gui/panels/memory_page.hpp"
#include "gui/windows/memory_window.hpp"

namespace {

// Works the memory manager window and the memory page by clicks and typing, then checks the form,
// the list in app->lists.memories and the commands that reach the fake link. The fixture attaches
// the link and opens the window, and keep_only() swaps the default memories for known ones when a
// test needs their ids. Sections start closed, so a test that clicks a row or its buttons in the
// manager calls expand_all() first. What a click cannot show is read back from the frame, as
// logged text or as colours in the draw list.
constexpr const char* kPageWindow = "page test";
constexpr const char* kAdd = "➕ Ajouter à la Base";
constexpr const char* kSaveEdit = "Enregistrer les Modifications";
const ImU32 kOnFrequencyFill = IM_COL32(14, 50, 16, 40);
const ImU32 kOnFrequencyOutline = IM_COL32(30, 88, 33, 120);
const std::string kTimeSignals = "⏰ SIGNAUX HORAIRES";

// A CW memory in data mode with filter 3 and AMP2, so that a recall shows every setting.
MemoryRecord memory_at(std::uint64_t hz, const char* name) {
    // The id 0 is never stored: keep_only() leaves it out of the insertion, and tests take the
    // real id from the list it returns.
    return {0, kTimeSignals, name, hz, Mode::cw, true, 3, 2};
}

bool has_colour(const ImGuiWindow* window, ImU32 colour) { return !vertices_of(*window->DrawList, colour).empty(); }

}  // namespace

class MemoryWindowTest : public GuiTest {
protected:
    MemoryWindowTest() {
        link.attach(*app);
        app->last_local_change -= std::chrono::seconds(5);
        ui->view.show_memory_window = true;
        ui->frames(2);
    }

    // Each call gives just the commands sent since the one before: the recall test compares two
    // calls in a row with the same four commands.
    std::vector<LinkCommand> sent() { return link.sent(); }

    // Replaces the whole table with these memories and returns them as stored (ids included).
    std::vector<MemoryRecord> keep_only(const std::vector<MemoryRecord>& wanted) {
        // Deletion by id works on the database alone, so the list being walked does not change
        // under the loop.
        for (const MemoryRecord& old : app->lists.memories) EXPECT_TRUE(StationDb::delete_memory(old.id).ok());
        for (const MemoryRecord& m : wanted)
            EXPECT_TRUE(
                StationDb::insert_memory(m.category, m.name, m.frequency, m.mode, m.is_data, m.filter, m.preamp).ok());
        // The window and the page draw from this list, so the new records show up only once it is
        // read back.
        app->lists.memories = StationDb::initialize_database();
        return app->lists.memories;
    }

    // The memory page alone, in a window of its own, as the station column shows it.
    std::function<void()> page() {
        // The page is submitted only in frames that are given this function; a plain ui->frame()
        // draws the manager without it.
        return [this] {
            ImGui::SetNextWindowPos(ImVec2(800, 100));
            ImGui::SetNextWindowSize(ImVec2(360, 500));
            ImGui::Begin(kPageWindow, nullptr, ImGuiWindowFlags_NoDecoration);
            draw_memory_page(*app);
            ImGui::End();
        };
    }

    // The scroll area holding the manager's list.
    std::string list_area() {
        // ImGui makes up the name of a child window from its parent's name and an id, so the area
        // is found by its parent and flag, after a frame that makes sure it exists.
        ui->frame();
        const ImGuiWindow* window = ui->find_window(kMemoryWindowTitle);
        for (const ImGuiWindow* child : GImGui->Windows)
            if (child->ParentWindow == window && (child->Flags & ImGuiWindowFlags_ChildWindow)) return child->Name;
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // string, hence a recorded failure.
        ADD_FAILURE() << "no list area";
        return {};
    }

    bool section_open(const std::string& category) {
        // ImGui keeps the open state of a section in the storage of the window that holds it,
        // under the id hashed from its label. The label has to go through to_display first, or the
        // hash would be that of another text. A section without an entry reads as 0, closed.
        ImGuiWindow* area = ui->find_window(list_area());
        return area->StateStorage.GetInt(area->GetID(to_display(category).c_str()), 0) != 0;
    }

    bool click_in_list(const std::string& label) { return ui->click(list_area(), label); }

    // A failed ASSERT leaves just this helper: the test that called it runs on with the sections
    // closed.
    void expand_all() { ASSERT_TRUE(ui->click(kMemoryWindowTitle, "➕ Tout Déplier")); }

    // Whatever the content routine writes as text in one frame (labels, headings, buttons).
    std::string texts_of_window_content() {
        std::string logged;
        ui->frame([&] {
            ImGui::Begin("log test");
            ImGui::LogToBuffer();
            draw_memory_content(*app, ui->view.sections);
            // The buffer has to be copied before LogFinish, which empties it. from_display brings
            // the text back to the spelling of the literals the tests search for.
            logged = from_display(GImGui->LogBuffer.c_str());
            ImGui::LogFinish();
            ImGui::End();
        });
        return logged;
    }

    FakeLink link;
};

TEST_F(MemoryWindowTest, TypedMemoryWithACommaIsStoredAndTheFormIsReadyForTheNext) {
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "##edit_name"));
    ui->type_text("Balise à 8 h");
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "##edit_frequency"));
    // The comma serves as decimal point and the unit is the megahertz, so this is stored as
    // 14'074'000 Hz.
    ui->type_text("14,074");
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "Heure"));
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, kAdd));

    const auto stored = std::find_if(app->lists.memories.begin(), app->lists.memories.end(),
                                     [](const MemoryRecord& m) { return m.name == "Balise à 8 h"; });
    ASSERT_NE(stored, app->lists.memories.end());
    EXPECT_EQ(stored->frequency, 14'074'000u);
    EXPECT_EQ(stored->category, kTimeSignals);
    EXPECT_EQ(stored->mode, Mode::am);
    // Saving clears the name and frequency but keeps the category, so the next memory of the same
    // kind can be typed straight away.
    EXPECT_EQ(app->memory_form.name, "");
    EXPECT_EQ(app->memory_form.frequency, "");
    EXPECT_EQ(app->memory_form.category, kTimeSignals);
}

TEST_F(MemoryWindowTest, SaveIsEnabledOnlyForAValidForm) {
    // A trailing space in the frequency, a name of spaces and an empty frequency each block
    // saving. The valid case has to come last, because it stores a record and takes the count from
    // the 23 defaults to 24.
    const struct {
        const char* frequency;
        const char* name;
        bool enabled;
    } cases[] = {
        {"14.074 ", "Balise", false}, {"14.074", "   ", false}, {"", "Balise", false}, {"14,074", "Balise", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency + std::string("|") + c.name);
        app->memory_form.frequency = c.frequency;
        app->memory_form.name = c.name;
        const auto button = ui->locate(kMemoryWindowTitle, kAdd);
        ASSERT_TRUE(button);
        ui->move_to(*button);
        // ImGui notes here whether the item under the pointer is disabled. The click that follows
        // confirms it by effect: a disabled button stores nothing and leaves the name as it was.
        EXPECT_EQ(GImGui->HoveredIdDisabled, !c.enabled);
        ui->click_at(*button);
        EXPECT_EQ(app->lists.memories.size(), c.enabled ? 24u : 23u);
        EXPECT_EQ(app->memory_form.name, c.enabled ? "" : c.name);
    }
}

TEST_F(MemoryWindowTest, FormControlsSetTheirBuffersAndCaptureTakesTheRadio) {
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "Mode DATA (D)"));
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "FIL3"));
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "AMP2"));
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "##edit_mode_cb"));
    ui->frame();
    // An opened combo takes the focus, so its popup is the focused window after one more frame.
    // Its name is made by ImGui and is read from there for the click.
    const ImGuiWindow* popup = GImGui->NavWindow;
    ASSERT_TRUE(popup && (popup->Flags & ImGuiWindowFlags_Popup));
    ASSERT_TRUE(ui->click(popup->Name, "CW"));
    EXPECT_TRUE(app->memory_form.is_data);
    EXPECT_EQ(app->memory_form.filter, 3);
    EXPECT_EQ(app->memory_form.preamp, 2);
    EXPECT_EQ(app->memory_form.mode, Mode::cw);

    app->state.frequency = 7'074'000;
    app->state.mode = Mode::usb;
    app->state.is_data_mode = false;
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "Capturer l'état actuel"));
    // The form holds megahertz as text with six decimals, which keeps every hertz.
    EXPECT_EQ(app->memory_form.frequency, "7.074000");
    EXPECT_EQ(app->memory_form.mode, Mode::usb);
    EXPECT_FALSE(app->memory_form.is_data);
    // Capturing also replaces the FIL3 and AMP2 chosen above, so nothing of the earlier form is
    // left.
    EXPECT_EQ(app->memory_form.filter, 1);
    EXPECT_EQ(app->memory_form.preamp, 0);
    // Neither filling in the form nor capturing may change the radio's settings.
    EXPECT_TRUE(sent().empty());
}

TEST_F(MemoryWindowTest, EditingFillsTheFormSwitchesItsButtonsAndEndsBySaveOrCancel) {
    const auto stored = keep_only({memory_at(7'100'000, "Quarante")});
    const std::int32_t id = stored.front().id;
    expand_all();
    ASSERT_TRUE(click_in_list(edit_button_label(id)));
    EXPECT_EQ(app->memory_form.editing_id, id);
    EXPECT_EQ(app->memory_form.frequency, "7.100000");
    EXPECT_EQ(app->memory_form.name, "Quarante");
    EXPECT_EQ(app->memory_form.mode, Mode::cw);
    EXPECT_TRUE(app->memory_form.is_data);
    EXPECT_EQ(app->state.frequency, 14'074'000u);  // the button is not a click on the row
    EXPECT_TRUE(sent().empty());
    // The button that adds gives way to the one that saves while a memory is being edited.
    EXPECT_FALSE(ui->locate(kMemoryWindowTitle, kAdd));

    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "Annuler"));
    EXPECT_FALSE(app->memory_form.editing_id);
    EXPECT_EQ(app->memory_form.name, "");
    EXPECT_FALSE(ui->locate(kMemoryWindowTitle, "Annuler"));

    // Cancelling emptied the form, so the edit starts again from the stored record before the name
    // is changed.
    ASSERT_TRUE(click_in_list(edit_button_label(id)));
    app->memory_form.name = "Quarante bis";
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, kSaveEdit));
    EXPECT_FALSE(app->memory_form.editing_id);
    ASSERT_EQ(app->lists.memories.size(), 1u);
    // The same id and a list of one show that saving updates the record instead of adding another.
    // The fields left alone come through the form unchanged, the frequency included, which went
    // through text and back.
    EXPECT_EQ(app->lists.memories.front(),
              (MemoryRecord{id, kTimeSignals, "Quarante bis", 7'100'000, Mode::cw, true, 3, 2}));
}

TEST_F(MemoryWindowTest, HeadingAndButtonsFollowTheFormState) {
    const std::string adding = texts_of_window_content();
    EXPECT_NE(adding.find("➕ Ajouter une mémoire"), std::string::npos);
    EXPECT_EQ(adding.find("Annuler"), std::string::npos);

    // The id alone decides between adding and editing; the other fields of the form are left empty
    // here.
    app->memory_form.editing_id = app->lists.memories.front().id;
    const std::string editing = texts_of_window_content();
    EXPECT_NE(editing.find("Modifier la mémoire"), std::string::npos);
    EXPECT_NE(editing.find(kSaveEdit), std::string::npos);
    EXPECT_NE(editing.find("Annuler"), std::string::npos);
    EXPECT_EQ(editing.find(kAdd), std::string::npos);
}

TEST_F(MemoryWindowTest, DeleteRemovesAtOnceAndTheLastDeletionBringsTheDefaultsBack) {
    // Two records are needed so that the first deletion leaves the table filled and the second one
    // empties it.
    const auto stored = keep_only({memory_at(7'100'000, "Un"), memory_at(7'200'000, "Deux")});
    expand_all();
    ASSERT_TRUE(click_in_list(delete_button_label(stored[0].id)));
    ASSERT_EQ(app->lists.memories.size(), 1u);
    EXPECT_EQ(app->lists.memories.front().name, "Deux");
    // A click on the delete button must not count as a click on its row, which would recall the
    // memory.
    EXPECT_TRUE(sent().empty());

    ASSERT_TRUE(click_in_list(delete_button_label(stored[1].id)));
    EXPECT_EQ(app->lists.memories.size(), 23u);
}

TEST_F(MemoryWindowTest, ExpandAndCollapseAllActForOneFrameAndSectionsKeepTheirState) {
    // These are the sections of the default memories, so this test does not call keep_only().
    const std::vector<std::string> categories = {"⏰ SIGNAUX HORAIRES", "✈️ AVIATION & VOLMET",
                                                 "📻 RADIODIFFUSION (SWL)", "🔴 URGENCE & SÉCURITÉ HF"};
    for (const std::string& category : categories) EXPECT_FALSE(section_open(category)) << category;

    expand_all();
    // The request is cleared once the list has been drawn with it. Were it kept, each frame would
    // open the sections again and none could be closed by hand.
    EXPECT_EQ(ui->view.sections, SectionRequest::none);
    for (const std::string& category : categories) EXPECT_TRUE(section_open(category)) << category;

    // Closed by hand, a section stays closed: the request is not repeated.
    ASSERT_TRUE(click_in_list(categories[0]));
    ui->frames(3);
    EXPECT_FALSE(section_open(categories[0]));
    EXPECT_TRUE(section_open(categories[1]));

    // One section is closed and three are open at this point, so the button has to close them all
    // rather than switch each one over.
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "➖ Tout Replier"));
    for (const std::string& category : categories) EXPECT_FALSE(section_open(category)) << category;
}

TEST_F(MemoryWindowTest, RowsWithinOneKilohertzOfTheRadioAreLit) {
    keep_only({memory_at(7'100'500, "Proche")});
    expand_all();
    // The memory is 500 Hz above the first radio frequency and 1501 Hz above the second.
    const struct {
        std::uint64_t radio;
        bool lit;
    } cases[] = {{7'100'000, true}, {7'098'999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        app->state.frequency = c.radio;
        ui->frames(2, page());
        const ImGuiWindow* list = ui->find_window(list_area());
        EXPECT_EQ(has_colour(list, kOnFrequencyFill), c.lit);
        EXPECT_EQ(has_colour(list, kOnFrequencyOutline), c.lit);
        // list_area() has drawn one more frame without the page, but ImGui leaves the draw list of
        // a window alone until the window is drawn again, so the page's last colours can still be
        // read.
        const ImGuiWindow* memory_page = ui->find_window(kPageWindow);
        EXPECT_EQ(has_colour(memory_page, kOnFrequencyFill), c.lit);
        EXPECT_FALSE(has_colour(memory_page, kOnFrequencyOutline));  // the page's rows have no outline
    }
}

TEST_F(MemoryWindowTest, ClickingARowRecallsTheMemoryUnclampedInTheWindowAndOnThePage) {
    const std::int32_t id = keep_only({memory_at(80'000'000, "Hors bande")}).front().id;
    expand_all();
    // Vectors compare in order, so the sequence is checked too: frequency, then mode together with
    // filter, then the data flag, then the preamplifier.
    const std::vector<LinkCommand> recall = {SetFrequency{80'000'000}, SetMode{Mode::cw, 3}, SetDataMode{true},
                                             SetPreamp{2}};

    ASSERT_TRUE(ui->click(list_area(), memory_row_id(id)));
    EXPECT_EQ(app->state.frequency, 80'000'000u);
    EXPECT_EQ(app->state.frequency_a, 80'000'000u);
    EXPECT_EQ(sent(), recall);

    // Moves the radio away again, so that the frequency check below can pass only through the
    // click on the page.
    app->state.frequency = app->state.frequency_a = 14'074'000;
    ASSERT_TRUE(ui->click(kPageWindow, memory_page_row_id(id), page()));
    EXPECT_EQ(app->state.frequency, 80'000'000u);
    EXPECT_EQ(sent(), recall);
}

TEST_F(MemoryWindowTest, AnEmptyListSaysSoInTheWindowAndOnThePage) {
    app->lists.memories.clear();  // as when the database cannot be opened
    EXPECT_NE(texts_of_window_content().find("Aucune mémoire enregistrée."), std::string::npos);

    std::string logged;
    ui->frame([&] {
        ImGui::Begin("log test");
        ImGui::LogToBuffer();
        draw_memory_page(*app);
        logged = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
    });
    EXPECT_NE(logged.find("Aucune mémoire."), std::string::npos);
}
