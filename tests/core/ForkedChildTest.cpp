// A forked test child ends where its piece ends, however that is, and
// never returns into the test program.
#include "../ForkedChild.h"

#include "dbase/FileCalls.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(ForkedChild, EndsWhereItsPieceEnds)
{
    struct Case
    {
        const char *name;
        std::function<bool()> piece;
        forkedchild::End end;
    };
    const Case cases[] = {
        {"done", [] { return true; }, forkedchild::End::Done},
        {"failed", [] { return false; }, forkedchild::End::Failed},
        {"threw an exception", []() -> bool { throw std::runtime_error("x"); },
         forkedchild::End::Threw},
        {"threw something else", []() -> bool { throw 1; }, forkedchild::End::Threw},
        {"failed an assertion",
         [] {
             EXPECT_TRUE(false) << "in the child only";
             return false;
         },
         forkedchild::End::Failed},
    };
    int escaped[2];
    ASSERT_EQ(::pipe(escaped), 0);
    const pid_t test = ::getpid();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const forkedchild::End end = forkedchild::Run(c.piece);
        if (::getpid() != test) {
            // a child back in the test program: it must never get here
            (void)!::write(escaped[1], "x", 1);
            ::_exit(0);
        }
        EXPECT_EQ(end, c.end);
    }
    // killed at its nth file call, or done before it
    const auto twoCalls = [] {
        dbase::filecalls::before();
        dbase::filecalls::before();
        return true;
    };
    EXPECT_EQ(forkedchild::RunKilledAt(2, twoCalls), forkedchild::End::Killed);
    EXPECT_EQ(forkedchild::RunKilledAt(3, twoCalls), forkedchild::End::Done);

    ::close(escaped[1]);
    char c = 0;
    EXPECT_EQ(::read(escaped[0], &c, 1), 0);
    ::close(escaped[0]);
}

} // namespace
