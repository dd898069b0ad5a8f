// The question before unsaved changes are thrown away.
#include <gtest/gtest.h>
#include <string>
#include "ui/main/unsaved_changes_model.h"

TEST(SaveQuestion, names_the_loaded_file_or_untitled)
{
    char text[SAVE_QUESTION_BUFFER];
    EXPECT_STREQ(save_question_text("C:\\carts\\demo.mdr", text), "Save changes to C:\\carts\\demo.mdr?");
    EXPECT_STREQ(save_question_text("", text), "Save changes to Untitled?");
    // The longest path the program keeps fits whole, question mark included.
    std::string longest(IMAGE_PATH_BUFFER - 1, 'x');
    EXPECT_EQ(std::string(save_question_text(longest.c_str(), text)), "Save changes to " + longest + "?");
}
