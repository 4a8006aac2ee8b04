/*
 * Runs the table loads as one coroutine, awaiting each before the next begins. An exception from a
 * load leaves InitTables at that co_await, so the later lines, including their Inst() calls, are
 * not reached.
 */
#include "data/config/GameConfigTables.h"

#include "data/config/GameModeConfigTable.h"
#include "data/config/ItemConfigTable.h"
#include "data/config/LanguageConfigTable.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/MoreGameConfigTable.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/config/StoreConfigTable.h"
#include "data/config/TitleConfigTable.h"

eng::Task<void> GameConfigTables::InitTables() {
    co_await GameModeConfigTable::Inst()->LoadConfigTable();
    co_await ItemConfigTable::Inst()->LoadConfigTable();
    // Constructing the language table also registers the text lookup for static labels, so its
    // first Inst() call does more than prepare the load.
    co_await LanguageConfigTable::Inst()->LoadConfigTable();
    co_await PoemConfigTable::Inst()->LoadConfigTable();
    co_await LevelConfigTable::Inst()->LoadConfigTable();
    co_await TitleConfigTable::Inst()->LoadConfigTable();
    co_await StoreConfigTable::Inst()->LoadConfigTable();
    co_await MoreGameConfigTable::Inst()->LoadConfigTable();
    co_await NickNameConfigTable::Inst()->LoadConfigTable();
}
