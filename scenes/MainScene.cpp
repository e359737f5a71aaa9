// The menu, "Main": the mission board, the dog shop, the item counts, the sound switch and the
// loading screen that covers everything while "Play" loads.
#include "scenes/MainScene.h"

#include <array>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "menu/GoPlay.h"
#include "menu/MainManager.h"
#include "menu/MainManager2.h"
#include "scenes/Figures.h"
#include "scenes/Parts.h"
#include "scenes/UiBuilder.h"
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
    {"RC", "Revive citizens", "0"},
    {"RB", "Remove bombs", "0"},
    {"RBG", "Beat bad guys", "0"},
    {"FC", "Find citizens", "0"},
    {"Fa", "If you fail", "0"},
}};

// The three mission cards, each with its six figures and its start button.
void BuildBoard(engine::Object& canvas, MainManager& mm, std::array<GoPlay*, 3>& launchers) {
  engine::Object& board = Widget(canvas, "Board", {{780, 432}, {30, -166}, a::kTopLeft});
  for (size_t i = 0; i < kCards.size(); ++i) {
    const MissionCard& card = kCards[i];
    const std::string m = card.mission;
    engine::Object& panel =
        Panel(board, m + "Card", {{246, 432}, {float(i) * 266.0f, 0}, a::kTopLeft}, c::kPanel, "RoundedPanel").object();
    Panel(panel, m + "Band", {{246, 58}, {0, 0}, a::kTop}, card.colour, "RoundedPanel");
    Text(panel, m + "Title", {{230, 58}, {0, 0}, a::kTop}, card.title, 32, c::kWhite).bold = true;
    Text(panel, m + "Level", {{230, 28}, {0, -62}, a::kTop}, card.level, 22, card.colour).bold = true;

    std::array<engine::Label*, 6> figures{};
    for (size_t r = 0; r < kRows.size(); ++r) {
      const float y = -94.0f - float(r) * 41.0f;
      Text(panel, m + "_" + kRows[r].suffix + "Caption", {{150, 40}, {16, y}, a::kTopLeft}, kRows[r].caption, 21,
           c::kInk, HorizontalAlign::Left);
      auto& value = Text(panel, m + "_" + kRows[r].suffix, {{70, 40}, {-16, y}, a::kTopRight}, kRows[r].initial, 26,
                         r == 5 ? c::kRed : c::kInk, HorizontalAlign::Right);
      value.bold = true;
      figures[r] = &value;
    }
    engine::Object& startBtn =
        Button(panel, m + "StartBtn", {{200, 58}, {0, 14}, a::kBottom}, "START", card.colour, nullptr, 30).object();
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
    if (i == 1) mm.M2StartBtn = &startBtn;
    if (i == 2) mm.M3StartBtn = &startBtn;
  }
}

// The header: grade, points, gold and the sound switch.
void BuildHeader(engine::Object& canvas, MainManager& mm, engine::Object*& soundButton) {
  engine::Object& bar = Panel(canvas, "Header", {{1240, 84}, {0, -72}, a::kTop}, c::kPanelDark, "RoundedPanel").object();
  Text(bar, "GradeCaption", {{150, 30}, {24, -8}, a::kTopLeft}, "Your grade", 20, c::kGold, HorizontalAlign::Left);
  auto& grade = Text(bar, "UserGrade", {{240, 44}, {24, -34}, a::kTopLeft}, "", 36, c::kWhite, HorizontalAlign::Left);
  grade.bold = true;
  mm.UserGrade = &grade;
  Text(bar, "PointCaption", {{120, 30}, {300, -8}, a::kTopLeft}, "Points", 20, c::kGold, HorizontalAlign::Left);
  mm.UserPoint = &Text(bar, "UserPoint", {{200, 40}, {300, -34}, a::kTopLeft}, "0", 32, c::kWhite, HorizontalAlign::Left);
  mm.PointSlider = &Bar(bar, "PointSlider", {{300, 16}, {470, -50}, a::kTopLeft}, 0, kBoardPointsMax, 0, c::kGold);

  Panel(bar, "GoldIcon", {{40, 40}, {-300, 0}, a::kRight}, c::kGold, "Coin");
  mm.GoldCount = &Text(bar, "GoldCount", {{160, 44}, {-130, 0}, a::kRight}, "0", 34, c::kGold, HorizontalAlign::Left);
  mm.GoldCount->bold = true;
  engine::Object& sound = Widget(bar, "SoundButton", {{60, 60}, {-20, 0}, a::kRight});
  sound.AddComponent<engine::Image>("SoundOn", c::kWhite);
  sound.AddComponent<engine::Button>();
  soundButton = &sound;
}

// The items: counts and the buttons that offer three more for a video.
void BuildItems(engine::Object& canvas, MainManager& mm, RewardedAdItems& videos) {
  engine::Object& bar = Panel(canvas, "Items", {{780, 92}, {30, 16}, a::kBottomLeft}, c::kPanel, "RoundedPanel").object();
  Panel(bar, "SpeedUpIcon", {{56, 56}, {16, 0}, a::kLeft}, c::kBlue, "SpeedUpIcon");
  Text(bar, "SpeedUpCaption", {{120, 30}, {80, 16}, a::kLeft}, "Speed up", 20, c::kInk, HorizontalAlign::Left);
  mm.SpeedUpCount = &Text(bar, "SpeedUpCount", {{100, 36}, {80, -14}, a::kLeft}, "0", 30, c::kInk, HorizontalAlign::Left);
  mm.SpeedUpCount->bold = true;
  mm.GetSpeedUpItem =
      &Button(bar, "GetSpeedUpItem", {{170, 56}, {200, 0}, a::kLeft}, "+3  Watch", c::kBlue, [&videos] { videos.AdsGetSpeedUp(); }, 22)
           .object();

  Panel(bar, "GoDogIcon", {{56, 56}, {400, 0}, a::kLeft}, c::kAccent, "GoDogIcon");
  Text(bar, "GoDogCaption", {{120, 30}, {464, 16}, a::kLeft}, "Go dog", 20, c::kInk, HorizontalAlign::Left);
  mm.GoDogCount = &Text(bar, "GoDogCount", {{100, 36}, {464, -14}, a::kLeft}, "0", 30, c::kInk, HorizontalAlign::Left);
  mm.GoDogCount->bold = true;
  mm.GetGoDogItem =
      &Button(bar, "GetGoDogItem", {{170, 56}, {584, 0}, a::kLeft}, "+3  Watch", c::kAccent, [&videos] { videos.AdsGetGoDog(); }, 22)
           .object();
}

// The dog shop on the right: the shown dog turns on its stand in the 3D view behind the panel.
void BuildShop(engine::Scene& scene, engine::Object& canvas, engine::Object& mainCamera) {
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
  engine::Object& panel = Widget(canvas, "ShopPanel", {{420, 500}, {-24, -166}, a::kTopRight});
  // The stand shows in the panel's window between the price tag and the detail text.
  engine::Object& window = Widget(panel, "DogWindow", {{300, 220}, {0, 10}});
  mainCamera.transform().setEulerAngles({12, 0, 0});
  mainCamera.AddComponent<StandCamera>().Frame = window.GetComponent<engine::RectTransform>();
  Panel(panel, "ShopTitleBack", {{240, 48}, {0, 0}, a::kTop}, c::kPanel, "RoundedPanel");
  Text(panel, "ShopTitle", {{240, 48}, {0, 0}, a::kTop}, "Your dog", 32, c::kInk).bold = true;
  Button(panel, "LeftArrowBtn", {{64, 64}, {0, 30}, a::kLeft}, "<", c::kBlue, [&list] { list.Left_Click(); }, 40);
  Button(panel, "RightArrowBtn", {{64, 64}, {0, 30}, a::kRight}, ">", c::kBlue, [&list] { list.Right_Click(); }, 40);
  Panel(panel, "DetailBack", {{400, 138}, {0, 4}, a::kBottom}, c::kPanel, "RoundedPanel");
  engine::Label& detail = Text(panel, "Detail", {{380, 130}, {0, 8}, a::kBottom}, "", 22, c::kInk);
  detail.vertical = engine::VerticalAlign::Top;
  list.Detail = &detail;

  // Notices and the purchase pop-up, drawn over the whole menu.
  engine::Object& notEnough =
      Panel(canvas, "NotEnough", {{520, 90}, {0, 40}, a::kCentre}, c::kRed, "RoundedPanel").object();
  Text(notEnough, "NotEnoughTxt", {{500, 80}, {0, 0}}, "Not enough gold!", 36, c::kWhite).bold = true;
  notEnough.SetActive(false);

  engine::Object& buyOk = Widget(canvas, "BuyOk", {{1280, 720}, {0, 0}});
  Backdrop(buyOk, "BuyShade", c::kShade);
  engine::Object& box = Panel(buyOk, "BuyBox", {{520, 280}, {0, 0}}, c::kPanel, "RoundedPanel").object();
  Text(box, "BuyQuestion", {{480, 60}, {0, -30}, a::kTop}, "Buy this dog?", 40, c::kInk).bold = true;
  Text(box, "UserGoldCaption", {{240, 40}, {-40, 10}, a::kCentre}, "Your gold:", 26, c::kInk, HorizontalAlign::Right);
  BuyPopUpClick& popUp = buyOk.AddComponent<BuyPopUpClick>();
  popUp.NotEnough = &notEnough;
  popUp.UserGold = &Text(box, "UserGold", {{160, 40}, {120, 10}, a::kCentre}, "", 28, c::kAccent, HorizontalAlign::Left);
  popUp.UserGold->bold = true;
  Button(box, "BuyYesBtn", {{180, 64}, {-110, 30}, a::kBottom}, "Yes", c::kGreen, [&popUp] { popUp.ClickYes(); }, 32);
  Button(box, "BuyNoBtn", {{180, 64}, {110, 30}, a::kBottom}, "No", c::kRed, [&popUp] { popUp.ClickNo(); }, 32);
  buyOk.SetActive(false);

  for (int n = 2; n <= 5; ++n) {
    const DogInfo* info = FindDog(n);
    engine::Object& tag = Button(panel, "Dog" + std::to_string(n) + "Price", {{220, 60}, {0, -70}, a::kTop},
                                 std::to_string(info->price) + " Gold", c::kGold, nullptr, 30)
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
  auto& picture = Panel(canvas, "LoadingImage", {{520, 390}, {60, 40}, a::kLeft}, c::kWhite, "Loading1");
  picture.preserveAspect = true;
  auto& tip = Text(canvas, "Explain", {{560, 420}, {-60, 40}, a::kRight}, "", 26, c::kInk, HorizontalAlign::Left);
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

  std::array<GoPlay*, 3> launchers{};
  BuildBoard(canvas, mm, launchers);
  engine::Object* soundButton = nullptr;
  BuildHeader(canvas, mm, soundButton);
  // On an object of its own that stays active: it hides and shows the two buttons.
  RewardedAdItems& videos = scene.CreateObject("ItemVideos").AddComponent<RewardedAdItems>();
  BuildItems(canvas, mm, videos);
  videos.SpeedUpItem = mm.GetSpeedUpItem;
  videos.GoDogItem = mm.GetGoDogItem;
  BuildShop(scene, canvas, mainCamera);

  engine::Object& notYourDog =
      Panel(canvas, "NotYourDog", {{560, 90}, {0, 40}, a::kCentre}, c::kRed, "RoundedPanel").object();
  Text(notYourDog, "NotYourDogTxt", {{540, 80}, {0, 0}}, "Buy this dog first!", 36, c::kWhite).bold = true;
  notYourDog.SetActive(false);
  BuildLoadingScreen(scene, launchers, mainCamera, &notYourDog);

  SoundOnOff& sound = soundButton->AddComponent<SoundOnOff>();
  sound.SoundButton = soundButton;
  sound.SoundOnOffImage = {"SoundOff", "SoundOn"};
  soundButton->GetComponent<engine::Button>()->onClick = [&sound] { sound.Sound_OnOff(); };
}

}  // namespace scenes
