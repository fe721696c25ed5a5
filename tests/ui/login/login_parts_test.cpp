/*
 * Checks the login helpers against fixed tables: which command lines name a user, which first
 * replies refuse a login, which replies carry a session id, and how both login URLs are built.
 */
#include <gtest/gtest.h>

#include "ui/login/login_command_line.h"
#include "ui/login/login_requests.h"

namespace zudu::ui {
namespace {

TEST(CommandLineUser, OnlyTheExactSwitchWithANameAfterUserLogsIn) {
    struct Case {
        std::vector<std::u16string> arguments;
        std::u16string user;
    };
    // The expected user is everything after an exact, case-sensitive -user: to the end of the
    // joined line, given a tsuser switch marked by -, / or | outside the program name; an empty
    // name gives the empty string.
    const Case cases[] = {
        {{u"/opt/zudu/zudu", u"-tsuser", u"-user:zhang"}, u"zhang"},
        {{u"zudu", u"/tsuser", u"-user:zhang"}, u"zhang"},
        {{u"zudu", u"|tsuser", u"-user:zhang"}, u"zhang"},
        {{u"zudu", u"-user:zhang", u"-tsuser"}, u"zhang -tsuser"},
        {{u"zudu", u"-tsuser", u"-user:zhang", u"-x"}, u"zhang -x"},
        {{u"zudu", u"-tsuser", u"-user: 张三 "}, u" 张三 "},
        {{u"zudu", u"-TSUSER", u"-user:zhang"}, u""},
        {{u"zudu", u"--tsuser", u"-user:zhang"}, u""},
        {{u"zudu", u"-tsuser", u"-user:"}, u""},
        {{u"zudu", u"-user:zhang"}, u""},
        {{u"zudu", u"-tsuser", u"-USER:zhang"}, u""},
        {{u"-tsuser -user:zhang"}, u""},  // the program name is no switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WholeCommandLine(c.arguments).size());
        EXPECT_EQ(CommandLineUser(c.arguments), c.user);
    }
}

TEST(LoginReplies, TheFirstReplyRefusesOnlyWhenBlankOrExactlyNoUserOrFalse) {
    // A reply refuses only if it is all whitespace, or is exactly false or no user in any letter
    // case; a newline or blank around false makes it a host instead.
    for (const std::u16string refused :
         {u"", u"  \r\n", u"false", u"FALSE", u"no user", u"No User"})
        EXPECT_TRUE(RefusesLogin(refused));
    for (const std::u16string host :
         {u"false\r\n", u"false\n", u" false", u"nouser", u"platform.example", u"no user\n"}) {
        EXPECT_FALSE(RefusesLogin(host));
    }
}

TEST(LoginReplies, ASessionIdIsANamedItemBetweenColonsWithAValue) {
    struct Case {
        std::u16string reply;
        bool hasSession;
    };
    // Items split on colons only, not on blanks; one item must be named SessionId in any letter
    // case, followed by = and a non-empty value that may itself hold =.
    const Case cases[] = {
        {u"SessionId=ab12", true},
        {u"ok:sessionid=ab12", true},
        {u"user=zhang:SESSIONID=x:role=1", true},
        {u"SessionId=a=b", true},
        {u"SessionId=", false},
        {u"ok:SessionId=:x=1", false},
        {u"ok SessionId=ab12", false},  // a blank does not split
        {u"Session=ab12", false},
        {u"", false},
        {u" \r\n", false},
        {u"SessionIdx=1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasSessionId(c.reply), c.hasSession)
            << std::string(c.reply.begin(), c.reply.end());
}

TEST(LoginReplies, UrlsCarryTheHostAndTheEncodedNameAndPassword) {
    // With the flag set, the host gains an in prefix; values go out percent-encoded as UTF-8, so a
    // blank becomes %20, & becomes %26 and + becomes %2B.
    EXPECT_EQ(FirstLoginUrl(LoginHost(u"log.example", true), u"张", u"a b&c"),
              u"http://inlog.example/index.php?username=%E5%BC%A0&userpwd=a%20b%26c");
    EXPECT_EQ(
        SecondLoginUrl(LoginHost(u"p.example", false), u"zhang", u"x+y"),
        u"http://p.example/index.php?do=interface&Action=login&Username=zhang&Password=x%2By");
}

}  // namespace
}  // namespace zudu::ui
