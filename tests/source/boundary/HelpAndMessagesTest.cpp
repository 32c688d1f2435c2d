/*
 * Checks which help, manual and module paths the exports choose, and what the printf-like message
 * functions show. HelpTest seeds an install folder, a top folder and German as the user's
 * language; its tests then create files one at a time to see which candidate wins. The message
 * tests make their calls first and afterwards compare the recorded boxes in call order.
 */
#include <string>
#include <vector>

#include "HVDefsFixture.h"
#include "mfc/app.h"
#include "win32/message.h"
#include "win32/wcrt.h"

namespace {
using hv_fixture::SetProduct;
using hv_fixture::Take;
using hv_fixture::Touch;

class HelpTest : public hv_fixture::HVDefsTest {
protected:
    void SetUp() override {
        HVDefsTest::SetUp();
        // App lies below Top, and the source-tree paths expected below start at C:\P, outside
        // both, so a result shows which root it was built from.
        SetProduct(HKEY_LOCAL_MACHINE, L"Path", L"C:\\P\\Top\\App");
        SetProduct(HKEY_LOCAL_MACHINE, L"TopPath", L"C:\\P\\Top");
        SetProduct(HKEY_CURRENT_USER, L"LangDir", L"german");
    }
};

TEST_F(HelpTest, HelpFilesInTheLanguageFolderOrTheSourceTree) {
    // Nothing exists at this path yet. The source-tree path is a fallback returned without the
    // file being there, so a caller cannot take it as proof of a file.
    EXPECT_EQ(Take(GetHVHelpPath_s()), L"C:\\P\\source\\L_A_N_G\\german\\Docs\\Halvet.chm");
    Touch(L"C:\\P\\Top\\App\\lang\\german\\Halvet.chm");
    EXPECT_EQ(Take(GetHVHelpPath_s()), L"C:\\P\\Top\\App\\lang\\german\\Halvet.chm");
    EXPECT_EQ(Take(GetOLVAPIHelpPath_s()), L"C:\\P\\source\\L_A_N_G\\german\\Docs\\CHVAPI.chm");
    EXPECT_EQ(GetPath2Image_s(L""), nullptr);
    EXPECT_EQ(GetPath2Image_s(nullptr), nullptr);
    // In the source tree pictures lie in one pics folder for all languages, while the installed
    // copy below is looked for in the language folder.
    EXPECT_EQ(Take(GetPath2Image_s(L"a.png")), L"C:\\P\\source\\L_A_N_G\\pics\\a.png");
    Touch(L"C:\\P\\Top\\App\\lang\\german\\a.png");
    EXPECT_EQ(Take(GetPath2Image_s(L"a.png")), L"C:\\P\\Top\\App\\lang\\german\\a.png");
    EXPECT_EQ(Take(GetPath2PlatformDependentModule_s(L"m.dll")), L"C:\\P\\64\\lang\\german\\m.dll");
    EXPECT_EQ(Take(GetPath2PlatformIndependentModule_s(L"m.xml")), L"C:\\P\\source\\L_A_N_G\\german\\m.xml");
}

TEST_F(HelpTest, ManualsAreTriedUserThenEnglishFullThenShort) {
    const std::wstring name = L"UserGuide_HTML_x";
    EXPECT_EQ(GetPath2Manual_s(name.c_str()), nullptr);
    // Listed from most to least preferred: the user's language comes before English, and in each
    // the full name before the short one, where UserGuide becomes UG. The short names count
    // because this variant, 1002, allows them.
    const std::vector<std::wstring> order = {
        L"C:\\P\\Top\\App\\lang\\german\\Docs\\UserGuide_HTML_x",
        L"C:\\P\\Top\\App\\lang\\german\\Docs\\UG_HTML_x",
        L"C:\\P\\Top\\App\\lang\\English\\Docs\\UserGuide_HTML_x",
        L"C:\\P\\Top\\App\\lang\\English\\Docs\\UG_HTML_x",
    };
    // Made from the last candidate to the first, each new one must win.
    for (size_t i = order.size(); i-- > 0;) {
        // Files from earlier rounds stay, so when i reaches 0 all four exist and the full German
        // name must win.
        Touch(order[i]);
        EXPECT_EQ(Take(GetPath2Manual_s(name.c_str())), order[i]);
    }
    EXPECT_EQ(GetPath2Manual_s(L""), nullptr);
}

TEST_F(HelpTest, OnlineManualLanguage) {
    struct Case {
        const wchar_t* language;
        const wchar_t* page;
        const wchar_t* used;
    };
    // The same language can give different folders: German falls back to english for the tutorial
    // but keeps german for the user guide. The folder is written in lower case.
    const Case cases[] = {{L"German", L"Tutorial_HTML/index.htm", L"english"},
                          {L"Japanese", L"Tutorial_HTML/index.htm", L"japanese"},
                          {L"German", L"UserGuide_HTML/a.htm", L"german"}};
    for (const auto& c : cases) {
        SetProduct(HKEY_CURRENT_USER, L"LangDir", c.language);
        const std::wstring url = Take(GetPath2OnlineManual_s(c.page));
        EXPECT_TRUE(url.starts_with(L"https://"));
        EXPECT_TRUE(url.ends_with(std::wstring(L"/2025/") + c.used + L"/" + c.page)) << c.page;
    }
}

TEST_F(HelpTest, TheHelpPathSwitchSavesTheHostsPathOnce) {
    SetHalvetHelpPath();  // no application: nothing happens
    SetDefaultTorvaneHelpPath();
    CWinApp app(L"host");
    // MFC treats this member as a heap string and releases it with free, so a literal must not be
    // stored here.
    app.m_pszHelpFilePath = _wcsdup(L"C:\\host\\host.chm");
    SetHalvetHelpPath();
    EXPECT_STREQ(app.m_pszHelpFilePath, L"C:\\P\\source\\L_A_N_G\\german\\Docs\\Halvet.chm");
    // The second call finds Halvet.chm in place. If it saved that as the host's path, the restore
    // below would bring back the wrong file.
    SetHalvetHelpPath();
    SetDefaultTorvaneHelpPath();
    EXPECT_STREQ(app.m_pszHelpFilePath, L"C:\\host\\host.chm");
}

using MessageTest = hv_fixture::HVDefsTest;

TEST_F(MessageTest, TextsCaptionsStylesAndOwners) {
    CWinApp app(L"host");
    // The handle is only a number to recognise in the records; no window stands behind it.
    CWnd main(reinterpret_cast<HWND>(0x77));
    msg_printf("%s=%d", "n", 3);  // no main window yet: no owner
    app.m_pMainWnd = &main;
    win32_test::SetMessageBoxAnswer([](const win32_test::MessageBoxRecord&) { return IDCANCEL; });
    EXPECT_EQ(msg_printf_ok_cancel("sure?"), IDCANCEL);
    win32_test::SetMessageBoxAnswer(nullptr);
    // Without an answer function the box reports IDOK.
    EXPECT_EQ(msg_printf_ok_cancel("sure?"), IDOK);
    wmsg_printf(L"%s and %S", L"wide", "narrow");
    // The text is shown as it stands, percent signs included; no argument is read for %s.
    err_msg_printf(L"100% raw %s");
    app.m_pMainWnd = nullptr;
    // With no main window wmsg_printf takes the active window as owner, while err_msg_printf shows
    // its box without one.
    win32_test::SetActiveWindow(reinterpret_cast<HWND>(0x55));
    wmsg_printf(L"active");
    err_msg_printf(L"none");
    win32_test::SetActiveWindow(nullptr);

    struct Expected {
        std::wstring text;
        UINT type;
        uintptr_t owner;
    };
    // 0x1001 is MB_OKCANCEL with MB_SYSTEMMODAL, 0x40000 is MB_TOPMOST and 0x10 is MB_ICONERROR.
    const std::vector<Expected> expected = {
        {L"n=3", 0, 0},          {L"sure?", 0x1001, 0x77},       {L"sure?", 0x1001, 0x77},
        {L"wide and narrow", 0x40000, 0x77}, {L"100% raw %s", 0x10, 0x77}, {L"active", 0x40000, 0x55},
        {L"none", 0x10, 0},
    };
    const auto boxes = win32_test::MessageBoxes();
    // Must stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[i].text, expected[i].text);
        EXPECT_EQ(boxes[i].caption, L"Halmira 2025");
        EXPECT_EQ(boxes[i].type, expected[i].type);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(boxes[i].owner), expected[i].owner);
    }
}

TEST_F(MessageTest, ALongNarrowTextIsCutAtItsBuffer) {
    const std::string longText(3000, 'x');
    msg_printf("%s", longText.c_str());
    const auto boxes = win32_test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // 1023 characters and the terminating zero fill a buffer of 1024.
    EXPECT_EQ(boxes[0].text, std::wstring(1023, L'x'));
}

TEST_F(MessageTest, NarrowAndWideFormatsKeepThePlatformsLong) {
    // LONG has 32 bits even where the host's long has 64. So -5 as unsigned is 4294967296 - 5 =
    // 4294967291, or fffffffb; read as 64 bits it would print sixteen hex digits. %S takes the
    // opposite width of the format: wide text in msg_printf, narrow in wmsg_printf.
    const LONG minusFive = -5;
    msg_printf("%ld %lu %lx %S", minusFive, static_cast<ULONG>(minusFive), minusFive, L"w");
    wmsg_printf(L"%ld %lu %lx %S", minusFive, static_cast<ULONG>(minusFive), minusFive, "n");
    const auto boxes = win32_test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"-5 4294967291 fffffffb w");
    EXPECT_EQ(boxes[1].text, L"-5 4294967291 fffffffb n");
}

}  // namespace
