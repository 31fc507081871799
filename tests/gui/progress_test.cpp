// The progress dialog of a long reading ends with the reading, also when the
// reading stops part-way, and the next command counts its own half second.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/utils.h>

#include "tarvo/app/gui_prompts.h"
#include "temp_settings.h"

TEST(GuiProgress, EndsWhenTheReadingStopsPartWayAndStartsAfreshNextTime) {
    TempSettings settings;
    auto store = settings.Open();
    wxDialog owner(nullptr, wxID_ANY, "owner");
    tarvo::app::GuiPrompts prompts(&owner, *store);
    const unsigned long long total = 64ull << 20;  // long enough for a progress dialog

    prompts.Progress(0, total);
    wxMilliSleep(600);
    prompts.Progress(total / 4, total);
    ASSERT_TRUE(prompts.ShowsProgress());
    prompts.ProgressEnded();  // the reading broke off a quarter of the way
    EXPECT_FALSE(prompts.ShowsProgress());
    EXPECT_TRUE(owner.IsEnabled());

    // The next command: no dialog before its own half second has passed.
    prompts.Progress(0, total);
    prompts.Progress(total / 8, total);
    EXPECT_FALSE(prompts.ShowsProgress());
    wxMilliSleep(600);
    prompts.Progress(total / 4, total);
    EXPECT_TRUE(prompts.ShowsProgress());
    prompts.Progress(total, total);
    EXPECT_FALSE(prompts.ShowsProgress());
}
