#pragma once

class Session;

// What an action needs of the user signed in when it runs. The menus and buttons follow the
// rights at sign-in; the action asks again, since a window may outlive the user who opened it.
enum class Right {
    Administrator, // the users window and the database check
    Posting,       // post, unpost, print and export summaries
    FurtherForms,  // the forms besides the CF4: refused to users with pharmacy access
};

// True when the signed-in user has `right`; otherwise says so in a warning and returns false.
bool mayUse(const Session &session, Right right);
