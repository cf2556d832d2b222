/*
 * Reports load errors and resolves entity references for one document. Errors go to the log and,
 * if there is one, to the caller's list; queued work goes to the deferral list or runs at once
 * without one.
 */
#include "engine/data/LoadContext.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace dl {

void LoadContext::error(const std::string& jsonPath, const std::string& message) const {
  std::string text = file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message;
  log::error("{}", text);
  if (errors) errors->push_back(text);
}

void LoadContext::later(std::function<void()> fn) const {
  if (deferred) deferred->push_back(std::move(fn));
  else fn();
}

void LoadContext::retain(std::shared_ptr<void> p) const {
  // Without a deferral list the references were resolved at once, so nothing is left that could
  // write into p.
  if (keepAlive && deferred) keepAlive->push_back(std::move(p));
}

Entity* LoadContext::resolveEntity(const std::string& path) const {
  if (path.empty()) return nullptr;
  if (path == ".") return self;
  if (path.rfind("./", 0) == 0) return self ? self->findChild(path.substr(2)) : nullptr;
  if (path == ".." || path.rfind("../", 0) == 0) return self ? self->findChild(path) : nullptr;
  if (documentRoot) {
    const std::string& rootName = documentRootName.empty() ? documentRoot->name() : documentRootName;
    if (path == rootName) return documentRoot;
    std::string prefix = rootName + "/";
    if (path.rfind(prefix, 0) == 0) {
      // A miss falls through to the full path, so a child that shares the root's name can still be
      // found.
      if (Entity* e = documentRoot->findChild(path.substr(prefix.size()))) return e;
    }
    return documentRoot->findChild(path);
  }
  return scene ? scene->find(path) : nullptr;
}

}  // namespace dl
