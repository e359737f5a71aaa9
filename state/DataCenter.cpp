/*
 * Ties each field's name to the address of the live DataCenter member, so the registry works on
 * the same values the game uses and no copy has to be kept in step. Nothing links the list to the
 * struct: a new field is unknown by name until it gets its own line here.
 */
#include "state/DataCenter.h"

#include "engine/core/FieldRegistry.h"

void RegisterDataCenterFields(engine::FieldRegistry& r) {
  // The addresses hold for the whole run, because DataCenter is a global; assigning a fresh
  // SharedState to it changes the values, not where they live.
  SharedState& d = DataCenter;
  r.Add("MoveSpeed", &d.MoveSpeed);
  r.Add("CameraAngle", &d.CameraAngle);
  r.Add("MoveSpeedUpItemUse", &d.MoveSpeedUpItemUse);
  r.Add("GoDogItemUse", &d.GoDogItemUse);
  r.Add("On_BGM", &d.On_BGM);
  r.Add("MoveVector", &d.MoveVector);
  r.Add("isPointOn", &d.isPointOn);
  r.Add("TimeUpBase", &d.TimeUpBase);
  r.Add("ChoiceLevel", &d.ChoiceLevel);
  r.Add("SuccesPoint", &d.SuccesPoint);
  r.Add("ReviveCitizenCount", &d.ReviveCitizenCount);
  r.Add("RemoveBombCount", &d.RemoveBombCount);
  r.Add("RemoveBadGuyCount", &d.RemoveBadGuyCount);
  r.Add("FindCitizenName", &d.FindCitizenName);
  r.Add("FindCitizenCount", &d.FindCitizenCount);
  r.Add("FailPoint", &d.FailPoint);
  r.Add("TotalReviveCitizen", &d.TotalReviveCitizen);
  r.Add("TotalRemoveBomb", &d.TotalRemoveBomb);
  r.Add("TotalRemoveBadGuy", &d.TotalRemoveBadGuy);
  r.Add("TotalFindCitizen", &d.TotalFindCitizen);
  r.Add("Result", &d.Result);
  // Points at the vector itself, not its elements, so it stays good when the list grows.
  r.Add("Citizens", &d.Citizens);
  r.Add("PlayTime", &d.PlayTime);
  r.Add("PlusTime", &d.PlusTime);
  r.Add("BombBurstTime", &d.BombBurstTime);
  r.Add("ShakeTime", &d.ShakeTime);
  r.Add("BombBurstPos", &d.BombBurstPos);
  r.Add("DogTarget", &d.DogTarget);
  r.Add("DogMoveSpeed", &d.DogMoveSpeed);
  r.Add("DogFallowTime", &d.DogFallowTime);
  r.Add("BombShowCount", &d.BombShowCount);
  r.Add("BuyDogOrderNo", &d.BuyDogOrderNo);
  r.Add("BuyDogPrice", &d.BuyDogPrice);
  r.Add("AdsKnow", &d.AdsKnow);
}
