/*
 * Keeps two parallel arrays in one static registry: entry k of each belongs to the same plug-in.
 * The first request for a record fills both, and later lookups only read them until a release
 * empties them.
 */
#include "plugin/method_plugins.h"

namespace tavrin {
namespace {

struct Registry {
    ~Registry() { releaseMethodPlugins(); }

    GrowableArray<MethodDescription> externalMethods;
    GrowableArray<Module> pluginModules;
    bool pluginsLoaded = false;
};

Registry registry;

}  // namespace

void loadMethodPlugins(GrowableArray<MethodDescription>* externalMethods,
                       GrowableArray<Module>* pluginModules) {
    for (const Path& path : listPluginFolder()) {
        Module module(path.str());
        if (!module) continue;

        // Installed in that folder, Tavrin would find itself and forward to itself without end.
        const auto describe = module.find<TavrinGetMethodDescription>("getMethodDescription");
        if (!describe || describe == &getMethodDescription) continue;

        // Both reservations come before either append, so a shortage of memory cannot put the
        // arrays out of step.
        if (!externalMethods->reserveOneMore() || !pluginModules->reserveOneMore()) continue;
        // The zeroed record asks the plug-in for its index 0.
        MethodDescription record{};
        describe(&record);
        externalMethods->append(record);
        pluginModules->append(std::move(module));
    }
}

const MethodDescription* describeMethodPlugin(int k) {
    if (!registry.pluginsLoaded) {
        // Set before the scan, so a plug-in that calls back during loading cannot start a second
        // one.
        registry.pluginsLoaded = true;
        loadMethodPlugins(&registry.externalMethods, &registry.pluginModules);
    }
    return registry.externalMethods.find(k);
}

const Module* findMethodPlugin(int k) {
    return registry.pluginModules.find(k);
}

void releaseMethodPlugins() {
    registry.pluginModules.clear();
    registry.externalMethods.clear();
}

}  // namespace tavrin
