/*
 * Lets a console script steer the offline ad services and read back what they were asked to do.
 * One command branches on its first argument, and a malformed call fails its line before the
 * services are changed. The listing closes with an end line, so a reader knows where it stops even
 * when there were no calls.
 */
#include "engine/app/AdsCommands.h"

#include "engine/ads/OfflineAds.h"
#include "engine/app/Console.h"

namespace engine {

void AddAdsCommands(Console& console) {
  console.Add("ads", [](Console& c, const Console::Args& a) {
    OfflineAds* ads = OfflineAds::Find(c.engine());
    if (!ads) return c.Fail("this run has no offline ad services");
    // a[0] is the command word, so `ads ready 1` has size 3. A bare `ads` leaves this empty and
    // falls through to the last Fail.
    const std::string what = a.size() > 1 ? a[1].text : "";
    if (what == "ready") {
      if (a.size() != 3 || (a[2].text != "1" && a[2].text != "0")) return c.Fail("ads ready takes 1 or 0");
      ads->ForceReady(a[2].text == "1");
    } else if (what == "result") {
      if (a.size() != 3) return c.Fail("ads result takes finished, skipped or failed");
      const std::string& r = a[2].text;
      if (r == "finished") ads->SetNextResult(ShowResult::Finished);
      else if (r == "skipped") ads->SetNextResult(ShowResult::Skipped);
      else if (r == "failed") ads->SetNextResult(ShowResult::Failed);
      else return c.Fail("ads result takes finished, skipped or failed, not '" + r + "'");
    } else if (what == "calls") {
      if (a.size() != 2) return c.Fail("ads calls takes no argument");
      for (const std::string& call : ads->calls()) c.Answer("ads " + call);
      c.Answer("ads end");
    } else {
      c.Fail("ads takes ready, result or calls");
    }
  });
}

}  // namespace engine
