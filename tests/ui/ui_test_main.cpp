// Brings up wxWidgets once for the whole test program, on the display the
// tests run on (tools/with-display.sh), and turns wx assertions and
// unexpected modal dialogs into test failures instead of dialogs.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "tests/ui/modal_expectations.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assertion in " << function.utf8_string() << ": " << condition.utf8_string() << " "
        << message.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as the build does to register them, needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fputs("ui_tests: cannot start wxWidgets; run them on a display (tools/with-display.sh)\n", stderr);
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    int result = 0;
    {
        tavix::ui_testing::UnexpectedDialogGuard guard;
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}
