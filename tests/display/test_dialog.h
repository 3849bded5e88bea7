// A small dialog for the display tests: OK, Cancel, an edit field and a
// button that asks a question in a message box.
#pragma once

#include <string>

#include "platform/dialog/dialog_template.h"
#include "platform/user/user.h"

namespace display_test {

constexpr int kEdit = 100;
constexpr int kAsk = 101;
constexpr char kAskText[] = "Proceed with the change?";

struct DialogRecord {
    int answer = 0;  // what the message box returned
    std::string editTextAtOk;
};

user::DialogTemplate SmallDialog();

// DialogBoxIndirectParamA of SmallDialog, recording into record.
INT_PTR RunSmallDialog(DialogRecord& record, HWND owner = nullptr);

}  // namespace display_test
