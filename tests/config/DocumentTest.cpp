// The document: every change one step that undo and redo take back and again
// byte for byte, announced with the blocks it touched; and whether anything is
// left unsaved.

#include "config/Document.h"
#include "config/NewConfiguration.h"
#include "config/Outputs.h"
#include "config/Structure.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kev;

namespace {

struct DocumentTest : ::testing::Test {
    Workspace ws;
    Document doc{ws};
    std::vector<DocumentChange> heard;
    Subscription listening{doc, [this](const DocumentChange& c) { heard.push_back(c); }};

    std::vector<int> Blocks(const DocumentChange& c) {
        std::vector<int> blocks;
        for (int k = 0; k < BlockCount; ++k)
            if (c.blocks[k])
                blocks.push_back(k);
        return blocks;
    }
};

} // namespace

TEST_F(DocumentTest, AChangeIsAnnouncedWithItsBlocksAndOrigin) {
    int page = 0;
    doc.Change(
        "Структура: вход 3", [](Workspace& w) { structure::ToggleRelay(w.image, 3, 2); },
        ChangeKind::Edit, &page);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(Blocks(heard[0]), std::vector<int>{6});
    EXPECT_FALSE(heard[0].family);
    EXPECT_EQ(heard[0].origin, &page);
    EXPECT_EQ(doc.UndoLabel(), "Структура: вход 3");

    // A change that alters nothing is no step and no news.
    doc.Change("Выходы", [](Workspace&) {});
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(doc.UndoLabel(), "Структура: вход 3");

    // A new configuration and a replaced image reach every view, whatever changed.
    doc.NewConfiguration();
    doc.Replace("Считать", doc.Image(), doc.Family());
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[1].blocks.all() && heard[1].family);
    EXPECT_EQ(heard[1].kind, ChangeKind::New);
    EXPECT_TRUE(heard[2].blocks.all());
    EXPECT_EQ(heard[2].kind, ChangeKind::Replace);
}

// Undo and redo give the images before and after, byte for byte, the family
// included, and announce what they changed.
TEST_F(DocumentTest, UndoAndRedoGiveTheImagesBeforeAndAfter) {
    std::vector<ConfigImage> images{ws.image};
    std::vector<std::int32_t> families{ws.DeviceFamily};
    doc.NewConfiguration();
    doc.Change(
        "Выходы: заполнение", [](Workspace& w) { outputs::FillOutputs(w.image, outputs::Control); },
        ChangeKind::Fill);
    ConfigImage read;
    read.fill(0x5A);
    doc.Replace("Считать", read, Family09);
    doc.Change("Выходы: внешний вход 2",
               [](Workspace& w) { outputs::SetExternalInput(w.image, 2, true, 7); });
    // The states after each step, oldest first.
    Workspace replay;
    NewConfiguration(replay);
    images.push_back(replay.image);
    families.push_back(replay.DeviceFamily);
    outputs::FillOutputs(replay.image, outputs::Control);
    images.push_back(replay.image);
    families.push_back(replay.DeviceFamily);
    images.push_back(read);
    families.push_back(Family09);
    outputs::SetExternalInput(read, 2, true, 7);
    images.push_back(read);
    families.push_back(Family09);

    EXPECT_EQ(ws.image, images[4]);
    const char* labels[] = {"Новая", "Выходы: заполнение", "Считать", "Выходы: внешний вход 2"};
    for (int step = 3; step >= 0; --step) {
        EXPECT_EQ(doc.UndoLabel(), labels[step]);
        heard.clear();
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(ws.image, images[step]) << step;
        EXPECT_EQ(ws.DeviceFamily, families[step]) << step;
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].kind, ChangeKind::History);
    }
    EXPECT_FALSE(doc.Undo());
    for (int step = 1; step <= 4; ++step) {
        EXPECT_EQ(doc.RedoLabel(), labels[step - 1]);
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(ws.image, images[step]) << step;
        EXPECT_EQ(ws.DeviceFamily, families[step]) << step;
    }
    EXPECT_FALSE(doc.Redo());

    // A new step after an undo ends what could be redone.
    doc.Undo();
    doc.Change("Структура: вход 1", [](Workspace& w) { structure::ToggleRelay(w.image, 1, 1); });
    EXPECT_FALSE(doc.CanRedo());
}

// Modified: anything in the blocks or the family apart from the last save,
// open, read or write; check words do not count, and undoing back counts.
TEST_F(DocumentTest, ModifiedComparesWithWhatWasLastSaved) {
    doc.NewConfiguration();
    doc.MarkSaved();
    EXPECT_FALSE(doc.Modified());
    ws.image[20] ^= 0xFF; // block 0's check word
    EXPECT_FALSE(doc.Modified());
    doc.Change("Структура: вход 1", [](Workspace& w) { structure::ToggleRelay(w.image, 1, 1); });
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_FALSE(doc.Modified());
    doc.Change("Конфигурация: вариант", [](Workspace& w) { w.DeviceFamily = Family09; });
    EXPECT_TRUE(doc.Modified());
    doc.MarkSaved();
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(doc.CanUndo()) << "saving keeps the history";
}

TEST_F(DocumentTest, AListenerGoneHearsNothing) {
    int calls = 0;
    {
        Subscription brief(doc, [&calls](const DocumentChange&) { ++calls; });
        doc.NewConfiguration();
    }
    doc.NewConfiguration();
    EXPECT_EQ(calls, 1);
}
