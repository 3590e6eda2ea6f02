// The web store's storage (WebStore.cpp), as globalThis.orbStorage: localStorage in a browser, a file
// under node, where orbchain-sim --store FILE keeps its store. read gives null for a missing name.
globalThis.orbStorage = (() => {
  if (typeof window === 'object') {
    // Reached only when used: a browser with its storage turned off throws here, and the store then
    // says so in its error rather than the page failing to load.
    return {
      where: (name) => 'localStorage "' + name + '"',
      read: (name) => window.localStorage.getItem(name),
      write: (name, text) => window.localStorage.setItem(name, text),
    };
  }
  const fs = require('fs');
  return {
    where: (name) => name,
    read: (name) => {
      try {
        return fs.readFileSync(name, 'utf8');
      } catch (error) {
        if (error.code === 'ENOENT') return null;
        throw error;
      }
    },
    // Written beside the file and renamed over it, so a crash keeps the last whole flush.
    write: (name, text) => {
      const temporary = name + '.tmp';
      const fd = fs.openSync(temporary, 'w', 0o600);
      try {
        fs.writeSync(fd, text);
        fs.fsyncSync(fd);
      } finally {
        fs.closeSync(fd);
      }
      fs.renameSync(temporary, name);
    },
  };
})();
