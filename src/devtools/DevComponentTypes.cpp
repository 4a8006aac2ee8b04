/*
 * Fills the component registry with the developer tools, test scenes and demos, after the screens'
 * own components. Each entry ties a type name, and the names of its settable fields, to a C++
 * class and its members. This has to happen before a developer scene is built, and DevScenes::Show
 * calls it at that point.
 */
#include "devtools/DevComponentTypes.h"

#include "devtools/demos/ADTest.h"
#include "devtools/demos/BorderTest.h"
#include "devtools/demos/MonsterPPT.h"
#include "devtools/demos/Nucleon.h"
#include "devtools/demos/NucleonSpawner.h"
#include "devtools/demos/TestCompression.h"
#include "devtools/scenes/AssetLoadTest.h"
#include "devtools/scenes/AsyncTest.h"
#include "devtools/scenes/DBAsyncTest.h"
#include "devtools/scenes/DateTest.h"
#include "devtools/scenes/JsonTest.h"
#include "devtools/scenes/ProtoTest.h"
#include "devtools/scenes/SaveStoreTest.h"
#include "devtools/scenes/StringTest.h"
#include "devtools/scenes/WebsocketTest.h"
#include "devtools/tools/DataCleaner.h"
#include "devtools/tools/DataFilter.h"
#include "devtools/tools/RobotDataGenerator.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/ComponentRegistry.h"
#include "screens/ScreenComponentTypes.h"

void DevComponentTypes::RegisterAll() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested or repeated call returns at once and nothing is
    // registered twice from here.
    done = true;
    // Developer scenes can therefore use the normal screen components beside the ones below.
    ScreenComponentTypes::RegisterAll();
    auto& r = eng::ComponentRegistry::Get();
    // The string is the name and the member pointer is the target. Renaming a member needs only
    // the pointer changed, while changing the string breaks the match with scene files that use
    // it.
    r.Register<DataFilter>("DataFilter").Field("poemData", &DataFilter::poemData);
    r.Register<DataCleaner>("DataCleaner").Field("ta", &DataCleaner::ta).Field("mText", &DataCleaner::mText);
    r.Register<RobotDataGenerator>("RobotDataGenerator")
        .Field("input_file", &RobotDataGenerator::input_file)
        .Field("output_file", &RobotDataGenerator::output_file);
    r.Register<WebsocketTest>("WebsocketTest")
        .Field("address", &WebsocketTest::address)
        .Field("btnConnect", &WebsocketTest::btnConnect)
        .Field("btnDisconnect", &WebsocketTest::btnDisconnect)
        .Field("btnSend", &WebsocketTest::btnSend)
        .Field("mInput", &WebsocketTest::mInput)
        .Field("mStatusText", &WebsocketTest::mStatusText);
    // Registered without fields, so the type can be placed in a scene but offers nothing to set
    // there.
    r.Register<ProtoTest>("ProtoTest");
    r.Register<AsyncTest>("AsyncTest").Field("url", &AsyncTest::url);
    r.Register<DBAsyncTest>("DBAsyncTest");
    r.Register<SaveStoreTest>("SaveStoreTest");
    r.Register<JsonTest>("JsonTest").Field("testNum", &JsonTest::testNum);
    r.Register<StringTest>("StringTest")
        .Field("mText", &StringTest::mText)
        .Field("speed", &StringTest::speed);
    r.Register<DateTest>("DateTest");
    r.Register<AssetLoadTest>("AssetLoadTest")
        .Field("root", &AssetLoadTest::root)
        .Field("mImage", &AssetLoadTest::mImage);
    // Only the settings are listed. mImage, index and ticker are run-time state that MonsterPPT
    // sets itself, starting with the image lookup in Start.
    r.Register<MonsterPPT>("MonsterPPT")
        .Field("monsters", &MonsterPPT::monsters)
        .Field("interval", &MonsterPPT::interval)
        .Field("constantHeight", &MonsterPPT::constantHeight)
        .Field("constant", &MonsterPPT::constant);
    // An engine type, registered here because Nucleon fetches a RigidBody from its own object and
    // pushes it with forces.
    r.Register<eng::RigidBody>("RigidBody")
        .Field("mass", &eng::RigidBody::mass)
        .Field("radius", &eng::RigidBody::radius)
        .Field("drag", &eng::RigidBody::drag)
        .Field("focalLength", &eng::RigidBody::focalLength);
    // The body reference is left out because Nucleon::Awake finds it.
    r.Register<Nucleon>("Nucleon").Field("attractionForce", &Nucleon::attractionForce);
    r.Register<NucleonSpawner>("NucleonSpawner")
        .Field("timeBetweenSpawns", &NucleonSpawner::timeBetweenSpawns)
        .Field("spawnDistance", &NucleonSpawner::spawnDistance)
        .Field("nucleonTemplates", &NucleonSpawner::nucleonTemplates);
    r.Register<TestCompression>("TestCompression");
    // The names repeat the members' spelling, "Interestitial" included, and scene files must match
    // it letter by letter.
    r.Register<ADTest>("ADTest")
        .Field("btnRequestBanner", &ADTest::btnRequestBanner)
        .Field("btnRequestInterstitial", &ADTest::btnRequestInterstitial)
        .Field("btnIsInterestitialReady", &ADTest::btnIsInterestitialReady)
        .Field("btnShowInterestitial", &ADTest::btnShowInterestitial);
    r.Register<BorderTest>("BorderTest").Field("trans", &BorderTest::trans);
}
