#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace mirvo::platform;
using namespace mirvo::test;

// An event's URL property is read and written as a URI: the meeting link of an invitation comes
// back as the inviting program wrote it, commas and semicolons unescaped.
TEST(CalendarStoreUrl, TheUrlFieldGoesToTheFileAndBackUnchanged)
{
    ScopedZone zone("Europe/Berlin");
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    e.url = "https://example.org/join?id=1,2;x";
    store->save(e, CalendarSpan::ThisEvent);
    EXPECT_TRUE(
        readFile(h.file(e.localIdentifier)).contains("\r\nURL:https://example.org/join?id=1,2;x\r\n"));
    CalendarEvent read = *h.open()->event(e.localIdentifier);
    EXPECT_EQ(read.url, "https://example.org/join?id=1,2;x");

    read.url.clear();
    store->save(read, CalendarSpan::ThisEvent);
    EXPECT_FALSE(readFile(h.file(e.localIdentifier)).contains("URL:"));
    EXPECT_EQ(h.open()->event(e.localIdentifier)->url, "");
}
