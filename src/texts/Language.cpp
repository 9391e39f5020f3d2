/*
 * Turns the game's English texts into Russian, using the English text itself as the key. Translate
 * and SetLanguage look it up through Russian, which searches an index built once from the table;
 * Pick gets both versions from its caller and needs no entry. A text without an entry stays in
 * English. CoverLabels and CoverWorld do not translate anything themselves: they walk object
 * trees, let the labels shrink to fit and attach an LngManager where one is absent.
 */
#include "texts/Language.h"

#include <string_view>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "texts/LngManager.h"

namespace hm {

namespace {

// "\n" is a line break inside the label; the wave warning's English ends with a space.
const std::vector<Language::Pair> kTable = {
    {"+1 saw",
     "+1 пила"},
    {"+1 saw after a game",
     "+1 пила после игры"},
    {"+1 saw for a video after this game",
     "+1 пила за видео после этой игры"},
    {"+1 saw: watch a video in the menu",
     "+1 пила: посмотри видео в меню"},
    {"A simple blade. One slice - one part of stickman",
     "Простой клинок. Один срез - одна часть стикмена"},
    {"Achieve level 3!",
     "Достигни 3 уровня!"},
    {"Achieve level 5!",
     "Получите 5 уровень!"},
    {"All missions done!",
     "Все задания выполнены!"},
    {"Best:",
     "Рекорд:"},
    {"Blades",
     "Клинки"},
    {"Board Coins",
     "Монеточная Доска"},
    {"Cave",
     "Пещера"},
    {"Color Blood",
     "Цвет Крови"},
    {"Cut 5 heads of the first blade",
     "Отбанань 5 бошек первым клинком"},
    {"Cut a blue one: a wave comes!",
     "Разрежь синего: придёт волна!"},
    {"Cut ghosts fill the panel",
     "Разрезанные призраки заполняют панель"},
    {"Cut off 30 heads of the Slicer-blade",
     "Отрежьте 30 бошек клинком Нарезателем"},
    {"Earn 100 score",
     "Заработайте 100 очков"},
    {"Earn 150 score",
     "Заработайте 150 очков"},
    {"Earn 1500 experience points",
     "Получи 1500 очков опыта"},
    {"Earn 1800 experience points",
     "Получи 1800 очков опыта"},
    {"Earn 188 score. Again number 8 :)",
     "Заработайте 188 очков. Ага, снова число 8 :)"},
    {"Earn 200 score",
     "Заработайте 200 очков"},
    {"Earn 300 score",
     "Заработайте 300 очков"},
    {"Earn 888 experience points. So, again the number 8 :)",
     "Заработайте 888 очков опыта. И да, снова число 8 :)"},
    {"Farter",
     "Перделка"},
    {"GAME OVER",
     "ИГРА ОКОНЧЕНА"},
    {"Get Ready! Wave is Approaching ",
     "Приготовься! Приближается волна"},
    {"GO!",
     "ГО!"},
    {"Green Double",
     "Удваиватель"},
    {"Here will fall the cave stakes on stickman. This Board will help you",
     "Пещерные колья будут яростно падать и мочить стикменов, тем самым помогая вам"},
    {"Kill 10 Stickman in one game",
     "Убей 10 стикменов за одну игру"},
    {"Meat Boards",
     "Мясные Доски"},
    {"New best!",
     "Новый рекорд!"},
    {"Not enough coins",
     "Не хватает монет"},
    {"Owned",
     "Куплено"},
    {"PAUSE",
     "ПАУЗА"},
    {"Play 3 times",
     "Сыграйте 3 раза"},
    {"Play 5 games",
     "Сыграйте 5 игр"},
    {"Required Level\n-= 2 =-",
     "Требуется уровень\n-= 2 =-"},
    {"Required Level\n-= 3 =-",
     "Требуется уровень\n-= 3 =-"},
    {"Required Level\n-= 4 =-",
     "Требуется уровень\n-= 4 =-"},
    {"Save life of 5 Stickman-Ghosts",
     "Сохрани жизнь 5-ти Стикменам-призракам"},
    {"Save the life of 5 Stickman",
     "Сохраните жизнь 5 стикменам"},
    {"Save the lives of 15 stickman",
     "Сохраните жизнь 15 типам"},
    {"Save the lives of 8 mens. We love number 8 :)",
     "Сохраните жизнь 8 чувакам. Мы любим число 8 :)"},
    {"Score:",
     "Очки:"},
    {"Selected",
     "Выбрано"},
    {"Slice 15 Stickman in one game",
     "Нарежь 15 стикменов за одну игру"},
    {"Slice 30 hands",
     "Отрежь 30 рук этим рожам"},
    {"Slice 30 Stickman in one game",
     "Нарежь 30 стикменов за одну игру"},
    {"Slice 5 blue stickman",
     "Нарежь 5 синих стикменов"},
    {"Slice 50 hands",
     "Отрежь 50 рук этим рожам"},
    {"Slice 70 Stickman in one game",
     "Замочи 70 стикменов за одну игру"},
    {"Slice 88 Stickman in one game",
     "Замочи 88 стикменов за одну игру"},
    {"Slice off 15 heads",
     "А теперь, отрежьте 15 бошек"},
    {"Slice off 5 heads",
     "Отрежьте 5 бошек"},
    {"Sliced ghosts have Risen!",
     "Убитые призраки Воскресли!"},
    {"Slicer",
     "Нарезатель"},
    {"Slicing Board",
     "Разделочная Доска"},
    {"Swipe to slice!",
     "Проведи пальцем, чтобы резать!"},
    {"Tap the saw to clear the screen",
     "Нажми на пилу, чтобы очистить экран"},
    {"The blade infects a defilement stickman with a probability of 35%. +5 Points for infecting",
     "С вероятность 35% клинок заразит стикмена скверной. +5 Очков за заражение"},
    {"The First Blade",
     "Первый клинок"},
    {"This blade gives a doubled scores",
     "Этот клинок даёт удвоенный счет"},
    {"This Board gives +5 coins at the end of the game",
     "Эта доска будет приносить +5 монеток в конце игры"},
    {"This is a beta version v0.033 of our new game Hackmire. This is the first version of the game and we'll improve it and create updates. The game will be added new blades, boards, task. Write reviews in your wishes. Thank you for downloading! :)",
     "Это бета версия v0.033 нашей новой игры Hackmire. Это очень ранняя версия игры и мы будем её улучшать и создавать обновления. В игру будут добавляться новые клинки, доски, задания. Пишите в отзывах ваши пожелания. Спасибо за загрузку! :)"},
    {"Try our other game!",
     "Попробуй нашу другую игру!"},
    {"Use the saw 3 times",
     "Используйте пилы 3 раза"},
    {"Use the saw 5 times",
     "Используйте пилы 5 раз"},
    {"Use the saw 8 times",
     "Используйте пилы 8 раз"},
    {"With this blade you can cut off 3 part of stickman!",
     "С помощью этого лезвия вы можете отрезать 3 части стикмена!"},
    {"You got +1 the Circular Saw per view ads!",
     "За просмотр рекламы вы получили +1 Циркулярную Пилу!"},
    {"You must survive wave of stickman",
     "Тебе надо пережить волну стикменов"},
    {"Your first slicing Board",
     "Ваша первая разделочная доска"},
};

// The index holds views and pointers into the texts of kTable, not copies. That works because the
// table is const and lasts as long as the process; entries built from temporary strings would
// leave the index pointing at freed memory.
const std::unordered_map<std::string_view, const char*>& Index() {
  // Built by the first lookup and kept from then on. That lookup has to come after kTable is
  // initialised: one made from a static initialiser in another source file could find the table
  // still empty and keep an empty index for good.
  static const std::unordered_map<std::string_view, const char*> index = [] {
    std::unordered_map<std::string_view, const char*> m;
    // emplace keeps the entry that is already there, so if an English text stood in the table
    // twice, the upper translation would win.
    for (const auto& [english, russian] : kTable) m.emplace(english, russian);
    return m;
  }();
  return index;
}

// The result tells whether a manager was added, not whether the object has a label. An object that
// already carries an LngManager gives false, so covering the same tree again adds no second one.
bool Cover(Object& o) {
  Text* label = o.GetComponent<Text>();
  if (!label) return false;
  // Russian runs longer than English: the authored size becomes the largest the label uses.
  label->shrinkToFit = true;
  // Checked after shrinkToFit is set, so a label that came with its own manager may shrink as
  // well.
  if (o.GetComponent<LngManager>()) return false;
  o.AddComponent<LngManager>();
  return true;
}

// Covers the object, then its children to any depth, and adds up the new managers: a labelled root
// with two labelled children, one of them already managed, gives 2. An object without a label does
// not stop the walk, so labels deeper down are still reached.
int CoverTree(Object& o) {
  int added = Cover(o) ? 1 : 0;
  for (int i = 0; i < o.ChildCount(); ++i) added += CoverTree(*o.GetChild(i));
  return added;
}

}  // namespace

const std::vector<Language::Pair>& Language::Table() { return kTable; }

// The match is exact: capitals, line breaks and spaces count, so the wave warning is not found
// without its final space. Without an entry the result is nullptr, which callers have to check.
// The returned text belongs to the table and must not be freed.
const char* Language::Russian(const std::string& english) {
  const auto& index = Index();
  auto it = index.find(english);
  return it == index.end() ? nullptr : it->second;
}

// Asks for the system language on each call and keeps no copy. Any language other than Russian
// gets English.
bool Language::IsRussian() { return Application::systemLanguage() == SystemLanguage::Russian; }

// Hands back one of the caller's own pointers, so the result lasts as long as that argument does.
// This suits texts outside the table, such as the "Level:" line of the result panel.
const char* Language::Pick(const char* english, const char* russian) { return IsRussian() ? russian : english; }
std::string Language::Translate(const std::string& english) {
  // In any other language the search is skipped. In Russian "Score:" becomes "Очки:", while
  // "Level:", which has no entry, comes back as it was given.
  const char* russian = IsRussian() ? Russian(english) : nullptr;
  return russian ? russian : english;
}

// Replaces the label's text in place, so the English is gone afterwards and this method cannot
// bring it back. Calling it again does no harm: a Russian text matches none of the English keys
// and is left alone. Text with a number already joined on, such as "Score:12", is not found
// either.
void Language::SetLanguage(Text& text) {
  if (!IsRussian() || text.text.empty()) return;
  if (const char* russian = Russian(text.text)) text.text = russian;
}

// Returns how many managers were added, so 0 can also mean that the labels were covered before.
int Language::CoverLabels(Object& root) { return CoverTree(root); }

void Language::CoverWorld(World& world) {
  // The walk starts from parentless objects only, since CoverTree goes down to the children
  // itself; starting from each object would visit the deeper ones again and again.
  for (Object* o : world.AllObjects())
    if (!o->Parent()) CoverTree(*o);
  // Copies made later (mission cards, shop items, floating texts) carry the manager along.
  for (Object* t : world.Templates()) CoverTree(*t);
}

}  // namespace hm
