// The menu, "Main": the mission board, the dog shop, the item counts, the sound switch and the
// loading screen that covers everything while "Play" loads.
#include "scenes/MainScene.h"

#include <array>
#include <functional>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "menu/GoPlay.h"
#include "menu/MainManager.h"
#include "menu/MainManager2.h"
#include "menu/MissionLock.h"
#include "scenes/Figures.h"
#include "scenes/Parts.h"
#include "scenes/UiBuilder.h"
#include "shop/BuyGoldShown.h"
#include "shop/BuyPopUpClick.h"
#include "shop/DogBuy.h"
#include "shop/DogList.h"
#include "shop/DogSpin.h"
#include "shop/DogTable.h"
#include "shop/StandCamera.h"
#include "sound/SoundOnOff.h"
#include "ads/BannerAds.h"
#include "ads/RewardedAdItems.h"
#include "ads/RewardedAds.h"

namespace scenes {
namespace {
using namespace ui;
namespace c = ui::colour;
namespace a = ui::anchor;
using engine::HorizontalAlign;

constexpr float kBoardPointsMax = 10000.0f;  // the slider reads the raw points up to "God"

struct MissionCard {
  const char* mission;  // "M1"
  const char* title;
  const char* level;
  glm::vec4 colour;
};
constexpr std::array<MissionCard, 3> kCards{{
    {"M1", "Mission 1", GoPlay::kEasy, {0.3f, 0.72f, 0.42f, 1.0f}},
    {"M2", "Mission 2", GoPlay::kMiddle, {0.98f, 0.62f, 0.16f, 1.0f}},
    {"M3", "Mission 3", GoPlay::kHard, {0.88f, 0.3f, 0.3f, 1.0f}},
}};

struct FigureRow {
  const char* suffix;
  const char* caption;
  const char* initial;  // labels the board never writes keep this
};
constexpr std::array<FigureRow, 6> kRows{{
    {"Su", "Points", "0"},
    {"RC", "Revive", "0"},
    {"RB", "Bombs", "0"},
    {"RBG", "Bad guys", "0"},
    {"FC", "Find", "0"},
    {"Fa", "If you fail", "0"},
}};

// The menu's frame, in canvas units below the banner: the header across the top, the shop on the
// right, the board and the item bar sharing the rest, so that a wide screen widens the cards.
constexpr float kMargin = 24.0f;
constexpr float kHeaderHeight = 92.0f;
constexpr float kBelowHeader = 12.0f + kHeaderHeight + 8.0f;  // from the top of the menu to the cards
constexpr float kShopWidth = 360.0f;
constexpr float kGap = 16.0f;
constexpr float kItemsHeight = 92.0f;
constexpr float kCardGap = 16.0f;
constexpr float kRowSize = 30.0f;    // a figure's caption
constexpr float kValueSize = 32.0f;  // a figure

// The three mission cards, each with its six figures and its start button; the two that the
// board may switch off get a lock in the button's place.
void BuildBoard(engine::Object& menu, MainManager& mm, std::array<GoPlay*, 3>& launchers) {
  engine::Object& board = Widget(menu, "Board", {{100, 100}, {0, 0}, a::kTopLeft});
  Span(board, kMargin, kMargin + kShopWidth + kGap, kBelowHeader, kMargin + kItemsHeight + kGap);
  for (size_t i = 0; i < kCards.size(); ++i) {
    const MissionCard& card = kCards[i];
    const std::string m = card.mission;
    engine::Object& panel = Panel(board, m + "Card", {{100, 100}, {0, 0}}, c::kPanel, "RoundedPanel").object();
    // A third of the board each, with a gap between.
    engine::RectTransform& rt = *panel.GetComponent<engine::RectTransform>();
    rt.anchorMin = {float(i) / 3.0f, 0.0f};
    rt.anchorMax = {float(i + 1) / 3.0f, 1.0f};
    rt.sizeDelta = {-kCardGap, 0.0f};
    rt.anchoredPosition = {0.0f, 0.0f};
    engine::Object& band = Panel(panel, m + "Band", {{100, 58}, {0, 0}, a::kTop}, card.colour, "RoundedPanel").object();
    Span(band, 0, 0);
    engine::Object& title = Text(panel, m + "Title", {{100, 58}, {0, 0}, a::kTop}, card.title, 34, c::kWhite).object();
    title.GetComponent<engine::Label>()->bold = true;
    Span(title, 8, 8);
    engine::Object& level =
        Text(panel, m + "Level", {{100, 36}, {0, -60}, a::kTop}, card.level, kRowSize, card.colour).object();
    level.GetComponent<engine::Label>()->bold = true;
    Span(level, 8, 8);

    std::array<engine::Label*, 6> figures{};
    for (size_t r = 0; r < kRows.size(); ++r) {
      const float y = -94.0f - float(r) * 37.0f;
      Text(panel, m + "_" + kRows[r].suffix + "Caption", {{170, 40}, {14, y}, a::kTopLeft}, kRows[r].caption,
           kRowSize, c::kInk, HorizontalAlign::Left);
      auto& value = Text(panel, m + "_" + kRows[r].suffix, {{90, 40}, {-14, y}, a::kTopRight}, kRows[r].initial,
                         kValueSize, r == 5 ? c::kRed : c::kInk, HorizontalAlign::Right);
      value.bold = true;
      figures[r] = &value;
    }
    engine::Object& startBtn =
        Button(panel, m + "StartBtn", {{200, 60}, {0, 14}, a::kBottom}, "START", card.colour, nullptr, 32).object();
    GoPlay& go = startBtn.AddComponent<GoPlay>(card.level);
    go.Su = figures[0], go.RC = figures[1], go.RB = figures[2];
    go.RBG = figures[3], go.FC = figures[4], go.Fa = figures[5];
    startBtn.GetComponent<engine::Button>()->onClick = [&go] { go.ClickStart(); };
    launchers[i] = &go;

    engine::Label** targets[3][6] = {
        {&mm.M1_Su, &mm.M1_RC, &mm.M1_RB, &mm.M1_RBG, &mm.M1_FC, &mm.M1_Fa},
        {&mm.M2_Su, &mm.M2_RC, &mm.M2_RB, &mm.M2_RBG, &mm.M2_FC, &mm.M2_Fa},
        {&mm.M3_Su, &mm.M3_RC, &mm.M3_RB, &mm.M3_RBG, &mm.M3_FC, &mm.M3_Fa},
    };
    for (size_t r = 0; r < 6; ++r) *targets[i][r] = figures[r];
    if (i == 0) continue;
    if (i == 1) mm.M2StartBtn = &startBtn;
    if (i == 2) mm.M3StartBtn = &startBtn;
    engine::Object& lock = Panel(panel, m + "Lock", {{100, 66}, {0, 10}, a::kBottom}, {0.55f, 0.57f, 0.62f, 1.0f},
                                 "RoundedPanel")
                               .object();
    Span(lock, 14, 14);
    engine::Label& lockTxt = Text(lock, m + "LockTxt", {{100, 64}, {0, 0}}, "", kRowSize, c::kWhite);
    lockTxt.bold = true;
    Span(lockTxt.object(), 4, 4);
    lock.SetActive(false);
    MissionLock& rule = panel.AddComponent<MissionLock>();
    rule.StartBtn = &startBtn;
    rule.Su = figures[0];
    rule.Lock = &lock;
    rule.LockText = &lockTxt;
  }
}

// The header: grade, points, gold and the sound switch.
void BuildHeader(engine::Object& menu, MainManager& mm, engine::Object*& soundButton) {
  engine::Object& bar =
      Panel(menu, "Header", {{100, kHeaderHeight}, {0, -12}, a::kTop}, c::kPanelDark, "RoundedPanel").object();
  Span(bar, kMargin, kMargin);
  Text(bar, "GradeCaption", {{220, 34}, {24, -6}, a::kTopLeft}, "Your grade", kRowSize, c::kGold, HorizontalAlign::Left);
  auto& grade = Text(bar, "UserGrade", {{260, 48}, {24, -40}, a::kTopLeft}, "", 38, c::kWhite, HorizontalAlign::Left);
  grade.bold = true;
  mm.UserGrade = &grade;
  Text(bar, "PointCaption", {{160, 34}, {300, -6}, a::kTopLeft}, "Points", kRowSize, c::kGold, HorizontalAlign::Left);
  mm.UserPoint = &Text(bar, "UserPoint", {{160, 48}, {300, -40}, a::kTopLeft}, "0", 36, c::kWhite, HorizontalAlign::Left);
  mm.UserPoint->bold = true;
  mm.PointSlider = &Bar(bar, "PointSlider", {{300, 16}, {470, -58}, a::kTopLeft}, 0, kBoardPointsMax, 0, c::kGold);

  Panel(bar, "GoldIcon", {{44, 44}, {-310, 0}, a::kRight}, c::kGold, "Coin");
  mm.GoldCount = &Text(bar, "GoldCount", {{180, 48}, {-110, 0}, a::kRight}, "0", 38, c::kGold, HorizontalAlign::Left);
  mm.GoldCount->bold = true;
  engine::Object& sound = Widget(bar, "SoundButton", {{64, 64}, {-20, 0}, a::kRight});
  sound.AddComponent<engine::Image>("SoundOn", c::kWhite);
  sound.AddComponent<engine::Button>();
  soundButton = &sound;
}

// The items: counts beside their icons, and the buttons that offer three more for a video. The
// go-dog half starts at the bar's middle.
void BuildItems(engine::Object& menu, MainManager& mm, RewardedAdItems& videos) {
  engine::Object& bar =
      Panel(menu, "Items", {{100, kItemsHeight}, {0, kMargin}, a::kBottomLeft}, c::kPanel, "RoundedPanel").object();
  Span(bar, kMargin, kMargin + kShopWidth + kGap);
  struct Item {
    const char* name;
    const char* caption;
    const char* icon;
    glm::vec4 colour;
    glm::vec2 anchor;
  } items[] = {{"SpeedUp", "Speed up", "SpeedUpIcon", c::kBlue, a::kLeft},
               {"GoDog", "Go dog", "GoDogIcon", c::kAccent, a::kCentre}};
  engine::Label** counts[] = {&mm.SpeedUpCount, &mm.GoDogCount};
  engine::Object** offers[] = {&mm.GetSpeedUpItem, &mm.GetGoDogItem};
  std::function<void()> watch[] = {[&videos] { videos.AdsGetSpeedUp(); }, [&videos] { videos.AdsGetGoDog(); }};
  for (size_t i = 0; i < 2; ++i) {
    const Item& it = items[i];
    const std::string name = it.name;
    const glm::vec2 left{0.0f, 0.5f};
    Panel(bar, name + "Icon", {{60, 60}, {16, 0}, it.anchor, left}, it.colour, it.icon);
    Text(bar, name + "Caption", {{140, 34}, {86, 18}, it.anchor, left}, it.caption, kRowSize, c::kInk,
         HorizontalAlign::Left);
    engine::Label& count =
        Text(bar, name + "Count", {{120, 38}, {86, -18}, it.anchor, left}, "0", 34, c::kInk, HorizontalAlign::Left);
    count.bold = true;
    *counts[i] = &count;
    *offers[i] =
        &Button(bar, "Get" + name + "Item", {{170, 60}, {232, 0}, it.anchor, left}, "+3 Watch", it.colour, watch[i], 30)
             .object();
  }
}

// The dog shop on the right: the shown dog turns on its stand in the 3D view behind the panel.
void BuildShop(engine::Scene& scene, engine::Object& canvas, engine::Object& menu, engine::Object& mainCamera) {
  engine::Object& shopObj = scene.CreateObject("DogShop");
  DogList& list = shopObj.AddComponent<DogList>();

  // The stand: the main camera looks at it from the front; each dog is a child that turns.
  engine::Object& stand = scene.CreateObject("DogStand");
  stand.transform().setPosition({0, 0, 0});
  for (int n = 1; n <= 5; ++n) {
    engine::Object& dog = BuildDogFigure(scene, "Dog_" + std::to_string(n), n, &stand);
    dog.transform().setLocalScale(glm::vec3(1.0f));
    dog.AddComponent<DogSpin>();
    dog.SetActive(false);
    list.Dog[size_t(n - 1)] = &dog;
  }
  engine::Object& panel = Widget(menu, "ShopPanel", {{kShopWidth, 100}, {-kMargin, 0}, a::kTopRight});
  {
    engine::RectTransform& rt = *panel.GetComponent<engine::RectTransform>();
    rt.anchorMin = {1.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.sizeDelta = {kShopWidth, -(kBelowHeader + kMargin)};
    rt.pivot = {1.0f, 0.0f};
    rt.anchoredPosition = {-kMargin, kMargin};
  }
  // The stand shows in the panel's window between the price tag and the detail text.
  engine::Object& window = Widget(panel, "DogWindow", {{232, 200}, {0, 24}});
  mainCamera.transform().setEulerAngles({12, 0, 0});
  mainCamera.AddComponent<StandCamera>().Frame = window.GetComponent<engine::RectTransform>();
  Panel(panel, "ShopTitleBack", {{240, 50}, {0, 0}, a::kTop}, c::kPanel, "RoundedPanel");
  Text(panel, "ShopTitle", {{240, 50}, {0, 0}, a::kTop}, "Your dog", 34, c::kInk).bold = true;
  Button(panel, "LeftArrowBtn", {{64, 64}, {0, 24}, a::kLeft}, "<", c::kBlue, [&list] { list.Left_Click(); }, 40);
  Button(panel, "RightArrowBtn", {{64, 64}, {0, 24}, a::kRight}, ">", c::kBlue, [&list] { list.Right_Click(); }, 40);
  Panel(panel, "DetailBack", {{kShopWidth, 150}, {0, 0}, a::kBottom}, c::kPanel, "RoundedPanel");
  engine::Label& detail = Text(panel, "Detail", {{kShopWidth - 20, 140}, {0, 4}, a::kBottom}, "", kRowSize, c::kInk);
  detail.vertical = engine::VerticalAlign::Top;
  list.Detail = &detail;

  // Notices and the purchase pop-up, drawn over the whole menu.
  engine::Object& notEnough =
      Panel(canvas, "NotEnough", {{520, 90}, {0, 40}, a::kCentre}, c::kRed, "RoundedPanel").object();
  Text(notEnough, "NotEnoughTxt", {{500, 80}, {0, 0}}, "Not enough gold!", 36, c::kWhite).bold = true;
  notEnough.SetActive(false);

  engine::Object& buyOk = Cover(canvas, "BuyOk");
  Backdrop(buyOk, "BuyShade", c::kShade);
  engine::Object& box = Panel(buyOk, "BuyBox", {{560, 290}, {0, 0}}, c::kPanel, "RoundedPanel").object();
  Text(box, "BuyQuestion", {{520, 60}, {0, -28}, a::kTop}, "Buy this dog?", 40, c::kInk).bold = true;
  Text(box, "UserGoldCaption", {{260, 44}, {-70, 12}, a::kCentre}, "Your gold:", 32, c::kInk, HorizontalAlign::Right);
  BuyPopUpClick& popUp = buyOk.AddComponent<BuyPopUpClick>();
  popUp.NotEnough = &notEnough;
  const Place goldAt{{180, 44}, {162, 12}, a::kCentre};
  popUp.UserGold = &Text(box, "UserGold", goldAt, "", 34, c::kAccent, HorizontalAlign::Left);
  popUp.UserGold->bold = true;
  // The gold as the pop-up opens, in the same place, until a purchase writes the label above.
  BuyGoldShown& shown = buyOk.AddComponent<BuyGoldShown>();
  shown.UserGold = popUp.UserGold;
  shown.Shown = &Text(box, "BuyGold", goldAt, "", 34, c::kAccent, HorizontalAlign::Left);
  shown.Shown->bold = true;
  Button(box, "BuyYesBtn", {{200, 68}, {-120, 28}, a::kBottom}, "Yes", c::kGreen, [&popUp] { popUp.ClickYes(); }, 34);
  Button(box, "BuyNoBtn", {{200, 68}, {120, 28}, a::kBottom}, "No", c::kRed, [&popUp] { popUp.ClickNo(); }, 34);
  buyOk.SetActive(false);

  for (int n = 2; n <= 5; ++n) {
    const DogInfo* info = FindDog(n);
    engine::Object& tag = Button(panel, "Dog" + std::to_string(n) + "Price", {{220, 60}, {0, -62}, a::kTop},
                                 std::to_string(info->price) + " Gold", c::kGold, nullptr, 32)
                              .object();
    tag.GetComponent<engine::Label>()->colour = c::kInk;
    DogBuy& buy = tag.AddComponent<DogBuy>(n);
    buy.NotEnough = &notEnough;
    buy.BuyOk = &buyOk;
    tag.SetActive(false);
    list.DogPrice[size_t(n - 2)] = &tag;
    popUp.DogPrice[size_t(n - 2)] = &tag;
  }
}

// The loading screen: its own camera and canvas, inactive until a mission starts.
void BuildLoadingScreen(engine::Scene& scene, std::array<GoPlay*, 3>& launchers, engine::Object& mainCamera,
                        engine::Object* notYourDog) {
  engine::Object& cam = scene.CreateObject("LoadingSceneCamera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.depth = 10;
  camera.background = {0.98f, 0.86f, 0.45f};
  engine::Object& canvas = Canvas(scene, "LoadingCanvas", &cam);
  Backdrop(canvas, "LoadingBack", {0.99f, 0.9f, 0.55f, 1.0f});
  // The picture and the tip side by side about the middle, whatever the screen's width, and clear
  // of the banner.
  engine::Object& area = BelowBanner(canvas, "LoadingArea");
  auto& picture = Panel(area, "LoadingImage", {{520, 390}, {-320, 30}, a::kCentre}, c::kWhite, "Loading1");
  picture.preserveAspect = true;
  auto& tip = Text(area, "Explain", {{580, 470}, {310, -20}, a::kTop}, "", ui::kSmallestText, c::kInk,
                   HorizontalAlign::Left);
  tip.vertical = engine::VerticalAlign::Top;
  tip.wrap = true;
  auto& slider = Bar(canvas, "LoadingSlider", {{1000, 34}, {0, 70}, a::kBottom}, 0, 100, 0, c::kGreen);
  auto& rate = Text(canvas, "LoadingRate", {{300, 50}, {0, 110}, a::kBottom}, "0 %", 38, c::kInk);
  rate.bold = true;
  cam.SetActive(false);

  MainManager2& content = scene.CreateObject("LoadingContent").AddComponent<MainManager2>();
  content.LoadingImage = &picture;
  content.Images = {"Loading1", "Loading2", "Loading3"};
  content.Explain = &tip;

  for (GoPlay* go : launchers) {
    go->NotYourDog = notYourDog;
    go->MainCamera = &mainCamera;
    go->LoadingSceneCamera = &cam;
    go->slider = &slider;
    go->LoadingRate = &rate;
  }
}
}  // namespace

void BuildMainScene(engine::Scene& scene) {
  engine::Object& mainCamera = scene.CreateObject("MainCamera");
  auto& camera = mainCamera.AddComponent<engine::Camera>();
  camera.fieldOfView = 40.0f;
  camera.background = kSkyColour;
  BuildMenuBackdrop(scene);

  // The menu's canvas stands on its own: the launchers on it keep running while the loading
  // screen, built after it and so drawn over it, covers everything.
  engine::Object& canvas = Canvas(scene, "MenuCanvas");
  MainManager& mm = scene.CreateObject("MainManager").AddComponent<MainManager>();
  engine::Object& ads = scene.CreateObject("Ads");
  ads.AddComponent<RewardedAds>();
  ads.AddComponent<BannerAds>();

  // Everything but the pop-ups keeps clear of the banner at the top.
  engine::Object& menu = BelowBanner(canvas, "Menu");
  std::array<GoPlay*, 3> launchers{};
  BuildBoard(menu, mm, launchers);
  engine::Object* soundButton = nullptr;
  BuildHeader(menu, mm, soundButton);
  // On an object of its own that stays active: it hides and shows the two buttons.
  RewardedAdItems& videos = scene.CreateObject("ItemVideos").AddComponent<RewardedAdItems>();
  BuildItems(menu, mm, videos);
  videos.SpeedUpItem = mm.GetSpeedUpItem;
  videos.GoDogItem = mm.GetGoDogItem;
  BuildShop(scene, canvas, menu, mainCamera);

  engine::Object& notYourDog =
      Panel(canvas, "NotYourDog", {{560, 90}, {0, 40}, a::kCentre}, c::kRed, "RoundedPanel").object();
  Text(notYourDog, "NotYourDogTxt", {{540, 80}, {0, 0}}, "Buy this dog first!", 36, c::kWhite).bold = true;
  notYourDog.SetActive(false);
  engine::Object& loadFailed =
      Panel(canvas, "LoadFailed", {{900, 120}, {0, 40}, a::kCentre}, c::kRed, "RoundedPanel").object();
  engine::Label& loadFailedText = Text(loadFailed, "LoadFailedTxt", {{860, 110}, {0, 0}}, "", 32, c::kWhite);
  loadFailedText.wrap = true;
  loadFailed.SetActive(false);
  for (GoPlay* go : launchers) {
    go->LoadFailed = &loadFailed;
    go->LoadFailedText = &loadFailedText;
  }
  BuildLoadingScreen(scene, launchers, mainCamera, &notYourDog);

  SoundOnOff& sound = soundButton->AddComponent<SoundOnOff>();
  sound.SoundButton = soundButton;
  sound.SoundOnOffImage = {"SoundOff", "SoundOn"};
  soundButton->GetComponent<engine::Button>()->onClick = [&sound] { sound.Sound_OnOff(); };
}

}  // namespace scenes
