#pragma once

// The registry of method plug-ins. Plug-in k, in load order, answers as method 7 + k.

#include "platform/growable_array.h"
#include "platform/module.h"
#include "tavrin/tavrin.h"

namespace tavrin {

/// Loads every plug-in in the folder system/tavrin/ beside the host's executable, and appends its
/// record and its module. Whatever else lies there is passed over without a message, and so is a
/// plug-in for which there is no memory.
void loadMethodPlugins(GrowableArray<MethodDescription>* externalMethods,
                       GrowableArray<Module>* pluginModules);

/// The record of plug-in k, or null. The first call loads the plug-ins; the folder is never
/// scanned again.
const MethodDescription* describeMethodPlugin(int k);

/// The module of plug-in k, or null. Loads nothing.
const Module* findMethodPlugin(int k);

/// Unloads the plug-ins, first to last. Happens by itself when the library's statics are destroyed.
void releaseMethodPlugins();

}  // namespace tavrin
