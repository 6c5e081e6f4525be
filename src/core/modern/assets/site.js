// Script of the modern site: search as the reader types, and all rows as one sortable
// table on the entry page. Every page works without it; it only adds.
//
// The row data lies in pieces under data/, scripts that call window.ztPiece(name, data).
// Each is loaded by inserting a <script> element, the one way to read a file of the site
// that also works from file:// (fetch and XHR are refused there).
(function () {
  "use strict";

  var body = document.body;
  if (!body || !document.querySelector) return;

  var root = body.getAttribute("data-zt-root") || "";
  var pageKind = body.getAttribute("data-zt-page") || "";
  var english = (document.documentElement.lang || "").slice(0, 2) === "en";

  var MAX_SHOWN = 200;

  var texts = english
    ? {
        results: "Search results",
        loading: "Loading the list…",
        failed: "The list of files could not be loaded.",
        none: "Nothing found.",
        found: function (n, shown) {
          return n === shown
            ? "Found: " + n + "."
            : "Found: " + n + ", the first " + shown + " are shown.";
        },
        foundAbout: function (n, shown) {
          return "Found: about " + n + ", the first " + shown + " are shown.";
        },
        foundAtLeast: function (n, shown) {
          return "Found: at least " + n + ", the first " + shown + " are shown.";
        },
        showAll: "Show all files as one table",
        hideAll: "Hide the table",
        caption: function (n) {
          return "All files (" + n + "). Sort with the column buttons.";
        },
        title: "Title",
        file: "File",
        size: "Size",
        date: "Date"
      }
    : {
        results: "Результаты поиска",
        loading: "Загрузка списка…",
        failed: "Не удалось загрузить список файлов.",
        none: "Ничего не найдено.",
        found: function (n, shown) {
          return n === shown
            ? "Найдено: " + n + "."
            : "Найдено: " + n + ", показаны первые " + shown + ".";
        },
        foundAbout: function (n, shown) {
          return "Найдено: около " + n + ", показаны первые " + shown + ".";
        },
        foundAtLeast: function (n, shown) {
          return "Найдено: не меньше " + n + ", показаны первые " + shown + ".";
        },
        showAll: "Показать все файлы одной таблицей",
        hideAll: "Скрыть таблицу",
        caption: function (n) {
          return "Все файлы (" + n + "). Сортировка кнопками в заголовках столбцов.";
        },
        title: "Название",
        file: "Файл",
        size: "Размер",
        date: "Дата"
      };

  // ---- Text folding: one rule for the data and the query ----

  // Lower case (Latin, Cyrillic and the rest of Unicode) and "ё" as "е".
  function fold(text) {
    return text.toLowerCase().replace(/ё/g, "е");
  }

  function queryWords(query) {
    var words = fold(query).split(/\s+/);
    var out = [];
    for (var i = 0; i < words.length; i++) if (words[i]) out.push(words[i]);
    // The longest word first: it finds the fewest candidates for the others to check.
    out.sort(function (a, b) {
      return b.length - a.length;
    });
    return out;
  }

  // ---- Row data, in pieces ----

  // The data lies in data/, each piece a script calling window.ztPiece(name, payload):
  // "index" (the counts), "rows-K" (rows K*rowsPer ... as one string, a line per row, its
  // fields separated by tabs: title, path, description (lines separated by "\r"), size
  // text, size in bytes, date text, own page, place on its folder page), "grams-B" and "more-B" (the rows holding
  // each trigram of bucket B), "order-C-D-K" (positions of the rows sorted by column C).
  // A query or a screen of the table loads only the pieces it needs.
  var F_TITLE = 0;
  var F_PATH = 1;
  var F_DESC = 2;
  var F_SIZE = 3;
  var F_DATE = 5;
  var F_PLACE = 7;

  var pieces = {}; // name -> payload; null when it could not be loaded
  var waiting = {}; // name -> callbacks
  var dir = null; // the index
  var rowPieces = {}; // k -> {raw, starts, searched}
  var gramPieces = {}; // name -> Map

  window.ztPiece = function (name, payload) {
    if (typeof name === "string" && !(name in pieces)) pieces[name] = payload;
  };

  function loadPiece(name, callback) {
    if (name in pieces) {
      callback(pieces[name]);
      return;
    }
    if (waiting[name]) {
      waiting[name].push(callback);
      return;
    }
    waiting[name] = [callback];
    var script = document.createElement("script");
    var done = function () {
      var list = waiting[name];
      delete waiting[name];
      if (!(name in pieces)) pieces[name] = null;
      // The element has done its work; a long session should not collect thousands.
      if (script.parentNode) script.parentNode.removeChild(script);
      for (var i = 0; i < list.length; i++) list[i](pieces[name]);
    };
    script.onload = done;
    script.onerror = done;
    script.src = root + "data/" + name + ".js";
    document.head.appendChild(script);
  }

  // Calls back once every piece named is there; ok is false when one could not be loaded.
  function loadPieces(names, callback) {
    var left = names.length;
    var ok = true;
    if (!left) {
      callback(true);
      return;
    }
    for (var i = 0; i < names.length; i++) {
      loadPiece(names[i], function (p) {
        if (p === null) ok = false;
        if (--left === 0) callback(ok);
      });
    }
  }

  function withDirectory(callback) {
    if (dir) {
      callback();
      return;
    }
    loadPiece("index", function (d) {
      if (d && typeof d.rows === "number" && d.rowsPer > 0) dir = d;
      callback();
    });
  }

  function rowPieceName(k) {
    return "rows-" + k;
  }

  // The rows piece k as lines, once it is loaded; null before.
  function rowPiece(k) {
    var p = rowPieces[k];
    if (p) return p;
    var raw = pieces[rowPieceName(k)];
    if (typeof raw !== "string") return null;
    var starts = [0];
    var at = 0;
    while ((at = raw.indexOf("\n", at) + 1) > 0) starts.push(at);
    p = { raw: raw, starts: starts, searched: null };
    rowPieces[k] = p;
    return p;
  }

  // The fields of row i (0-based), or null while its piece is not loaded.
  function fields(i) {
    var p = rowPiece(Math.floor(i / dir.rowsPer));
    if (!p) return null;
    var j = i % dir.rowsPer;
    if (j + 1 >= p.starts.length) return null;
    return p.raw.slice(p.starts[j], p.starts[j + 1] - 1).split("\t");
  }

  // Whether row i's title, path and description, folded, hold every word.
  function rowMatches(i, words) {
    var p = rowPiece(Math.floor(i / dir.rowsPer));
    if (!p) return false;
    if (!p.searched) {
      p.searched = [];
      for (var k = 0; k + 1 < p.starts.length; k++) {
        var line = p.raw.slice(p.starts[k], p.starts[k + 1] - 1);
        var end = -1;
        for (var f = 0; f < 3 && end < line.length; f++) {
          end = line.indexOf("\t", end + 1);
          if (end < 0) end = line.length;
        }
        p.searched.push(fold(line.slice(0, end)));
      }
    }
    var text = p.searched[i % dir.rowsPer];
    if (text === undefined) return false;
    for (var w = 0; w < words.length; w++) if (text.indexOf(words[w]) === -1) return false;
    return true;
  }

  // Numbers of a piece: base 32, each digit but the last from "]" on, the last from "0".
  // With `delta`, each after the first is the difference to the one before.
  function decodeNumbers(text, delta) {
    var out = [];
    var v = 0;
    var last = 0;
    for (var i = 0; i < text.length; i++) {
      var c = text.charCodeAt(i);
      if (c >= 93) {
        v = v * 32 + (c - 93);
        continue;
      }
      v = v * 32 + (c - 48);
      last = delta && out.length ? last + v : v;
      out.push(last);
      v = 0;
    }
    return out;
  }

  // ---- Search ----

  // The trigrams of a folded word that the data indexes: runs of ASCII characters but the
  // blank and of Cyrillic small letters (the characters the writer folds as the browser
  // does); every other character breaks a run.
  function gramsOf(word) {
    var out = [];
    var run = 0;
    for (var i = 0; i < word.length; i++) {
      var c = word.charCodeAt(i);
      if ((c > 0x20 && c < 0x7f) || (c >= 0x430 && c <= 0x44f)) {
        if (++run >= 3) out.push(word.slice(i - 2, i + 1));
      } else {
        run = 0;
      }
    }
    return out;
  }

  function gramBucket(gram) {
    var h = 0x811c9dc5 | 0;
    for (var i = 0; i < 3; i++) h = Math.imul(h ^ gram.charCodeAt(i), 16777619);
    return h & (dir.buckets - 1);
  }

  // A grams or more piece as a map from trigram to its line's fields.
  function gramMap(name) {
    if (gramPieces[name]) return gramPieces[name];
    var map = new Map();
    var lines = pieces[name].split("\n");
    for (var i = 0; i < lines.length; i++) {
      var tab = lines[i].indexOf("\t");
      if (tab > 0) map.set(lines[i].slice(0, tab), lines[i].slice(tab + 1));
    }
    gramPieces[name] = map;
    return map;
  }

  function intersect(a, b) {
    var out = [];
    for (var i = 0, j = 0; i < a.length && j < b.length; ) {
      if (a[i] < b[j]) i++;
      else if (a[i] > b[j]) j++;
      else {
        out.push(a[i]);
        i++;
        j++;
      }
    }
    return out;
  }

  var GRAMS_PER_WORD = 5; // trigrams of a word looked up, spread over it
  var COMMON_LISTS = 3; // lists of common trigrams intersected
  var COMMON_LOADED = 100000; // rows of a common trigram still worth loading
  var BATCH = 16; // pieces asked for at once while the share of hits is not known
  var MOST_AT_ONCE = 96; // pieces asked for at once when it is
  var COUNT_ALL = 64; // pieces of further candidates still read to count them exactly
  var KEPT_SEARCHES = 8; // lookups kept for the queries typed after them

  var gramRows = new Map(); // trigram -> its rows, decoded once

  // The rows of a trigram, from the line of its grams or more piece.
  function rowsOfGram(gram, text) {
    var rows = gramRows.get(gram);
    if (!rows) {
      rows = decodeNumbers(text, true);
      gramRows.set(gram, rows);
    }
    return rows;
  }

  // The lookups of the last queries, newest first: {words, matched (every row found to
  // hold them, in list order), rest (candidates not checked yet; empty when none is left)}.
  // A query whose every earlier word lies inside one of its own words can only match rows
  // the earlier one matched or did not check, so typing on narrows what is there instead
  // of starting over.
  var searches = [];

  function keepSearch(words, matched, rest) {
    searches.unshift({ words: words, matched: matched, rest: rest });
    if (searches.length > KEPT_SEARCHES) searches.pop();
  }

  function earlierSearch(words) {
    for (var s = 0; s < searches.length; s++) {
      var before = searches[s].words;
      var inside = true;
      for (var b = 0; b < before.length && inside; b++) {
        inside = false;
        for (var w = 0; w < words.length && !inside; w++) inside = words[w].indexOf(before[b]) !== -1;
      }
      if (inside) return searches[s];
    }
    return null;
  }

  // How many row pieces of the rows not loaded yet, counted up to `most` + 1.
  function piecesToLoad(rows, from, most) {
    var count = 0;
    for (var c = from, last = -1; c < rows.length && count <= most; c++) {
      var k = Math.floor(rows[c] / dir.rowsPer);
      if (k !== last && !rowPiece(k)) count++;
      last = k;
    }
    return count;
  }

  // Calls back with {hits (rows in list order, at most MAX_SHOWN), count, exact,
  // atLeast, failed}; nothing once live() says a newer query took its place.
  function findRows(query, live, done) {
    var words = queryWords(query);
    withDirectory(function () {
      if (!live()) return;
      if (!dir) {
        done({ failed: true });
        return;
      }
      var earlier = earlierSearch(words);
      var within = earlier && earlier.matched.concat(earlier.rest);
      // The earlier lookup left few rows to check: they are checked without a lookup.
      if (within && piecesToLoad(within, 0, BATCH) <= BATCH) {
        checkRows(within, words, live, done);
        return;
      }
      lookUp(words, live, function (cands) {
        if (cands === false) {
          done({ failed: true });
          return;
        }
        if (within) cands = cands ? intersect(within, cands) : within;
        if (cands) checkRows(cands, words, live, done);
        else scanRows(words, live, done);
      });
    });
  }

  // The rows that hold every trigram looked up, in list order; null when the trigrams are
  // all too common to narrow anything (or there is none), false when a piece failed.
  function lookUp(words, live, found) {
    var grams = [];
    for (var w = 0; w < words.length; w++) {
      var g = gramsOf(words[w]);
      var picks = g;
      if (g.length > GRAMS_PER_WORD) {
        picks = [];
        for (var p = 0; p < GRAMS_PER_WORD; p++) picks.push(g[Math.round((p * (g.length - 1)) / (GRAMS_PER_WORD - 1))]);
      }
      for (var k = 0; k < picks.length; k++) if (grams.indexOf(picks[k]) === -1) grams.push(picks[k]);
    }
    if (!grams.length) {
      found(null);
      return;
    }
    loadPieces(bucketPieces("grams-", grams), function (ok) {
      if (!live()) return;
      if (!ok) {
        found(false);
        return;
      }
      var infos = [];
      for (var k = 0; k < grams.length; k++) {
        var line = gramMap("grams-" + gramBucket(grams[k])).get(grams[k]);
        // A trigram no row holds: nothing can match.
        if (line === undefined) {
          found([]);
          return;
        }
        var tab = line.indexOf("\t");
        infos.push({ gram: grams[k], count: +line.slice(0, tab), rows: line.slice(tab + 1) });
      }
      infos.sort(function (a, b) {
        return a.count - b.count;
      });
      if (infos[0].rows) {
        var cands = rowsOfGram(infos[0].gram, infos[0].rows);
        for (k = 1; k < infos.length && infos[k].rows; k++) cands = intersect(cands, rowsOfGram(infos[k].gram, infos[k].rows));
        found(cands);
      } else {
        intersectCommon(infos, live, found);
      }
    });
  }

  // The pieces (prefix and bucket) that hold the given trigrams, each once.
  function bucketPieces(prefix, grams) {
    var names = [];
    for (var k = 0; k < grams.length; k++) {
      var name = prefix + gramBucket(grams[k]);
      if (names.indexOf(name) === -1) names.push(name);
    }
    return names;
  }

  // Every trigram looked up is held by many rows: the lists of the rarest few are loaded
  // and intersected before any row is, so that a word made of common trigrams (a file name
  // such as "su_308051") still leaves only the rows that hold them all.
  function intersectCommon(infos, live, found) {
    var common = [];
    for (var k = 0; k < infos.length && common.length < COMMON_LISTS; k++) {
      if (infos[k].count <= COMMON_LOADED) common.push(infos[k]);
    }
    if (!common.length) {
      found(null);
      return;
    }
    var grams = [];
    for (k = 0; k < common.length; k++) grams.push(common[k].gram);
    loadPieces(bucketPieces("more-", grams), function (ok) {
      if (!live()) return;
      if (!ok) {
        found(false);
        return;
      }
      var cands = null;
      for (var k = 0; k < common.length; k++) {
        var gram = common[k].gram;
        var list = rowsOfGram(gram, gramMap("more-" + gramBucket(gram)).get(gram) || "");
        cands = cands === null ? list : intersect(cands, list);
      }
      found(cands);
    });
  }

  // The candidates (rows in list order) checked against their rows' text, their pieces
  // loaded a batch at a time, until MAX_SHOWN are found; the rest are checked too when
  // their pieces are few, else counted as they are. Once the share of candidates that
  // match is known, a batch is as large as the hits still wanting should need, so that a
  // query waits for few rounds of loading.
  function checkRows(cands, words, live, done) {
    var matched = [];
    var pos = 0;
    var per = dir.rowsPer;
    (function step() {
      if (pos >= cands.length) {
        keepSearch(words, matched, []);
        done({ hits: matched.slice(0, MAX_SHOWN), count: matched.length, exact: true });
        return;
      }
      var most = BATCH;
      if (matched.length >= MAX_SHOWN) {
        if (piecesToLoad(cands, pos, COUNT_ALL) > COUNT_ALL) {
          keepSearch(words, matched, cands.slice(pos));
          done({ hits: matched.slice(0, MAX_SHOWN), count: matched.length + cands.length - pos, exact: false });
          return;
        }
        most = COUNT_ALL;
      } else if (pos > 0) {
        // Candidates to check for the hits still wanting, at the share found so far
        // (and a fifth more), as pieces.
        var share = Math.max(matched.length, 1) / pos;
        var reach = Math.min(cands.length, pos + Math.ceil(((MAX_SHOWN - matched.length) / share) * 1.2));
        most = Math.min(MOST_AT_ONCE, Math.max(BATCH, piecesToLoad(cands.slice(pos, reach), 0, MOST_AT_ONCE)));
      }
      var names = [];
      var end = pos;
      for (var prev = -1; end < cands.length; end++) {
        var k = Math.floor(cands[end] / per);
        if (k !== prev && !rowPiece(k)) {
          if (names.length === most) break;
          names.push(rowPieceName(k));
        }
        prev = k;
      }
      loadPieces(names, function (ok) {
        if (!live()) return;
        if (!ok) {
          done({ failed: true });
          return;
        }
        for (; pos < end; pos++) if (rowMatches(cands[pos], words)) matched.push(cands[pos]);
        step();
      });
    })();
  }

  // Words with no trigram to look up: the rows are read in list order until MAX_SHOWN are
  // found (all of them in a small collection, to count exactly).
  function scanRows(words, live, done) {
    var total = Math.ceil(dir.rows / dir.rowsPer);
    var matched = [];
    var next = 0;
    (function step() {
      if (next >= total) {
        keepSearch(words, matched, []);
        done({ hits: matched.slice(0, MAX_SHOWN), count: matched.length, exact: true });
        return;
      }
      if (matched.length >= MAX_SHOWN && total > COUNT_ALL) {
        done({ hits: matched.slice(0, MAX_SHOWN), count: matched.length, exact: false, atLeast: true });
        return;
      }
      var names = [];
      for (var k = next; k < total && names.length < BATCH; k++) names.push(rowPieceName(k));
      loadPieces(names, function (ok) {
        if (!live()) return;
        if (!ok) {
          done({ failed: true });
          return;
        }
        var from = next * dir.rowsPer;
        next += names.length;
        var to = Math.min(dir.rows, next * dir.rowsPer);
        for (var i = from; i < to; i++) if (rowMatches(i, words)) matched.push(i);
        step();
      });
    })();
  }

  // Address of a row: its anchor on its folder page (the program names those pages and
  // anchors with plain letters, digits and "/-.#", so the field goes as it is).
  function rowHref(i, f) {
    return root + (f[F_PLACE] || "index.html");
  }

  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // ---- Search box and results ----

  var form = document.querySelector("form.zt-search");
  var input = document.getElementById("zt-q");
  var results = document.getElementById("zt-results");

  function resultsBox() {
    if (results) return results;
    // List and per-file pages have no box of their own: one goes after the page's heading
    // (after the part of the page holding it), so the headings stay in order.
    var main = document.getElementById("main") || body;
    var after = main.querySelector("h1");
    while (after && after.parentNode !== main) after = after.parentNode;
    results = el("div");
    results.id = "zt-results";
    results.hidden = true;
    main.insertBefore(results, after ? after.nextSibling : main.firstChild);
    return results;
  }

  var shownQuery = null;

  // One result: title link, path, size, date and the first description line, all as text.
  // Each is a copy of one model element, cheaper than making its parts one by one.
  var hitModel = null;

  function hitElement(i) {
    if (!hitModel) {
      hitModel = el("li", "zt-hit");
      hitModel.appendChild(el("a", "zt-hit-title", ""));
      var m = el("p", "zt-hit-meta");
      m.appendChild(el("span", "zt-hit-path", ""));
      m.appendChild(el("span", "zt-hit-size", ""));
      m.appendChild(el("span", "zt-hit-date", ""));
      hitModel.appendChild(m);
      hitModel.appendChild(el("p", "zt-hit-desc", ""));
    }
    var f = fields(i);
    var li = hitModel.cloneNode(true);
    var a = li.firstChild;
    var meta = a.nextSibling;
    var desc = meta.nextSibling;
    var path = meta.firstChild;
    var size = path.nextSibling;
    var date = size.nextSibling;
    a.textContent = f[F_TITLE] || f[F_PATH];
    a.href = rowHref(i, f);
    path.textContent = f[F_PATH];
    if (f[F_SIZE]) size.textContent = f[F_SIZE];
    else meta.removeChild(size);
    if (f[F_DATE]) date.textContent = f[F_DATE];
    else meta.removeChild(date);
    var line = f[F_DESC].split("\r", 1)[0];
    if (line) desc.textContent = line;
    else li.removeChild(desc);
    return li;
  }

  var running = null; // the query being looked up

  function countText(result, shown) {
    if (!result.count) return texts.none;
    if (result.exact) return texts.found(result.count, shown);
    return result.atLeast ? texts.foundAtLeast(result.count, shown) : texts.foundAbout(result.count, shown);
  }

  function showResults(query) {
    var box = resultsBox();
    if (!queryWords(query).length) {
      shownQuery = "";
      running = null;
      box.hidden = true;
      box.textContent = "";
      box.removeAttribute("data-zt-query");
      return;
    }
    box.hidden = false;
    if (query === running) return;
    if (query === shownQuery) {
      // Back to what is shown: a lookup still running for another query is dropped.
      running = null;
      return;
    }
    running = query;
    if (!box.firstChild) box.appendChild(el("p", "zt-results-count", texts.loading));
    // The reader typed on: a newer query is being looked up, and this one stops.
    var live = function () {
      return running === query;
    };
    findRows(query, live, function (result) {
      if (!live()) return;
      running = null;
      if (result.failed) {
        shownQuery = null;
        box.textContent = "";
        box.appendChild(el("p", "zt-results-count", texts.failed));
        return;
      }
      shownQuery = query;
      var hits = result.hits;
      var shown = hits.length;
      var section = el("section");
      section.setAttribute("aria-labelledby", "zt-results-h");
      var h = el("h2", "zt-results-h", texts.results);
      h.id = "zt-results-h";
      section.appendChild(h);
      var count = el("p", "zt-results-count", countText(result, shown));
      count.setAttribute("role", "status");
      section.appendChild(count);
      if (shown) {
        // All results are put together outside the document and go in at once: one style
        // and layout pass for the lot.
        var list = el("ol", "zt-hits");
        for (var k = 0; k < shown; k++) list.appendChild(hitElement(hits[k]));
        section.appendChild(list);
      }
      box.textContent = "";
      box.appendChild(section);
      box.setAttribute("data-zt-query", query);
    });
  }

  function queryFromAddress() {
    var m = /[?&]q=([^&#]*)/.exec(location.search);
    if (!m) return "";
    try {
      return decodeURIComponent(m[1].replace(/\+/g, " "));
    } catch (e) {
      return "";
    }
  }

  function addressFor(query) {
    var base = location.pathname.split("/").pop() || "index.html";
    return query ? base + "?q=" + encodeURIComponent(query) : base;
  }

  // On the entry page the query lives in the address: the first change of a search makes
  // a history entry (so Back leaves the search), the typing after it only replaces it.
  var typingEntry = false;

  function rememberQuery(query, newEntry) {
    if (!window.history || !history.replaceState) return;
    if (query === queryFromAddress()) return;
    try {
      if (newEntry) history.pushState(null, "", addressFor(query));
      else history.replaceState(null, "", addressFor(query));
    } catch (e) {
      // Some browsers refuse history changes on file:// pages; the search still works.
    }
  }

  // Changing the address can take a good part of a key's time (from file://, up to tens of
  // milliseconds on a busy machine), so a typed query goes into it after the frame that
  // shows its results, or soon when no frame comes.
  var addressDue = null; // {query, newEntry} not written yet

  function rememberAfterFrame(query, newEntry) {
    if (addressDue) {
      addressDue.query = query;
      addressDue.newEntry = addressDue.newEntry || newEntry;
      return;
    }
    var due = (addressDue = { query: query, newEntry: newEntry });
    var write = function () {
      if (addressDue !== due) return;
      addressDue = null;
      rememberQuery(due.query, due.newEntry);
    };
    if (window.requestAnimationFrame) {
      requestAnimationFrame(function () {
        setTimeout(write, 0);
      });
    }
    setTimeout(write, 250);
  }

  function rememberDueNow() {
    var due = addressDue;
    addressDue = null;
    if (due) rememberQuery(due.query, due.newEntry);
  }

  if (input && form) {
    input.addEventListener("input", function () {
      showResults(input.value);
      if (pageKind === "entry") {
        rememberAfterFrame(input.value, !typingEntry);
        typingEntry = true;
      }
    });
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      if (pageKind === "entry") {
        rememberDueNow();
        rememberQuery(input.value, !typingEntry);
        typingEntry = false;
        showResults(input.value);
      } else {
        // Another page: the search continues on the entry page, where it can be kept.
        var q = input.value;
        location.href = root + "index.html" + (queryWords(q).length ? "?q=" + encodeURIComponent(q) : "");
      }
    });
    input.addEventListener("blur", function () {
      typingEntry = false;
    });

    var fromAddressToPage = function () {
      if (pageKind !== "entry") return;
      // The address moved (Back, Forward): a typed query not written yet stays out of it.
      addressDue = null;
      var q = queryFromAddress();
      if (input.value !== q) input.value = q;
      typingEntry = false;
      showResults(q);
    };
    window.addEventListener("popstate", fromAddressToPage);
    window.addEventListener("pageshow", function (event) {
      if (event.persisted) fromAddressToPage();
    });
    if (pageKind === "entry" && queryFromAddress()) fromAddressToPage();
    // The index is loaded as soon as the reader is in the field, so it is there by the first key.
    input.addEventListener("focus", function () {
      withDirectory(function () {});
    });
  }

  // ---- All rows as one sortable table (entry page) ----

  var all = pageKind === "entry" ? document.getElementById("zt-all") : null;
  if (all) setUpTable(all);

  function setUpTable(holder) {
    var bar = el("div", "zt-all-bar");
    var toggle = el("button", "zt-all-toggle", texts.showAll);
    toggle.type = "button";
    toggle.setAttribute("aria-expanded", "false");
    bar.appendChild(toggle);
    holder.appendChild(bar);

    // The index (a few dozen bytes) is asked for now, so that the table opens without
    // waiting for it.
    withDirectory(function () {});
    var view = null;
    toggle.addEventListener("click", function () {
      if (view) {
        var open = view.wrap.hidden;
        view.wrap.hidden = !open;
        toggle.textContent = open ? texts.hideAll : texts.showAll;
        toggle.setAttribute("aria-expanded", open ? "true" : "false");
        if (open) view.draw();
        return;
      }
      toggle.disabled = true;
      withDirectory(function () {
        toggle.disabled = false;
        if (!dir) {
          bar.appendChild(el("p", "", texts.failed));
          return;
        }
        view = makeTable(holder);
        toggle.textContent = texts.hideAll;
        toggle.setAttribute("aria-expanded", "true");
      });
    });
  }

  // The orders are made by the writer: for each column and direction, the rows in their
  // sorted places, in pieces of dir.orderPer places. Size and date sort as the classic list
  // sorts them (sizes as numbers of bytes, dates as their texts); titles and names folded
  // as the search folds them; equal keys keep the list's order both ways.
  var COLUMNS = [
    { key: "title", cls: "zt-c-title" },
    { key: "file", cls: "zt-c-file" },
    { key: "size", cls: "zt-c-size" },
    { key: "date", cls: "zt-c-date" }
  ];

  var orderPieces = {}; // name -> the rows of its places

  function makeTable(holder) {
    var n = dir.rows;
    var order = null; // null: list order; else {key, desc}
    var active = null;
    var descending = false;

    var wrap = el("div", "zt-table-wrap");
    // The box scrolls on its own, so keyboard users must be able to reach it.
    wrap.tabIndex = 0;
    wrap.setAttribute("role", "region");
    wrap.setAttribute("aria-labelledby", "zt-all-caption");
    var table = el("table", "zt-table");
    table.setAttribute("aria-rowcount", String(n + 1));
    var caption = el("caption", "", texts.caption(n));
    caption.id = "zt-all-caption";
    table.appendChild(caption);
    var colgroup = el("colgroup");
    var thead = el("thead");
    var headRow = el("tr");
    headRow.setAttribute("aria-rowindex", "1");
    var heads = [];
    COLUMNS.forEach(function (column) {
      colgroup.appendChild(el("col", column.cls));
      var th = el("th", column.cls);
      th.scope = "col";
      var b = el("button", "", texts[column.key]);
      b.type = "button";
      b.addEventListener("click", function () {
        sortBy(column);
      });
      th.appendChild(b);
      headRow.appendChild(th);
      heads.push(th);
    });
    table.appendChild(colgroup);
    thead.appendChild(headRow);
    table.appendChild(thead);
    var tbody = el("tbody");
    table.appendChild(tbody);
    wrap.appendChild(table);
    holder.appendChild(wrap);

    // Two spacer rows stand for the rows not drawn, so the scroll bar keeps its size.
    function spacer() {
      var tr = el("tr", "zt-spacer");
      tr.setAttribute("aria-hidden", "true");
      tr.hidden = true;
      var td = el("td");
      td.colSpan = COLUMNS.length;
      tr.appendChild(td);
      tbody.appendChild(tr);
      return tr;
    }
    var topSpacer = spacer();
    var bottomSpacer = spacer();

    function setSpacer(tr, rows) {
      tr.hidden = rows <= 0;
      if (rows > 0) tr.firstChild.style.height = rows * rowHeight + "px";
    }

    var rowModel = null;

    function newRow() {
      if (!rowModel) {
        rowModel = el("tr");
        var td = el("td", "zt-c-title");
        td.appendChild(el("a", "", ""));
        rowModel.appendChild(td);
        rowModel.appendChild(el("td", "zt-c-file", ""));
        rowModel.appendChild(el("td", "zt-c-size", ""));
        rowModel.appendChild(el("td", "zt-c-date", ""));
      }
      return rowModel.cloneNode(true);
    }

    // The pieces the drawn rows still wait for.
    var missing = [];

    function need(name) {
      if (missing.indexOf(name) === -1) missing.push(name);
    }

    // The row at place p of the shown order, or -1 while its piece of the order is loading.
    function rowAt(p) {
      if (!order) return p;
      var name = "order-" + order.key + (order.desc ? "-desc-" : "-asc-") + Math.floor(p / dir.orderPer);
      var rows = orderPieces[name];
      if (!rows) {
        if (typeof pieces[name] !== "string") {
          need(name);
          return -1;
        }
        rows = orderPieces[name] = decodeNumbers(pieces[name], false);
      }
      return rows[p % dir.orderPer];
    }

    // Place p of the table; empty until its row is loaded.
    function fill(tr, p) {
      var i = rowAt(p);
      var f = i < 0 ? null : fields(i);
      if (i >= 0 && !f) need(rowPieceName(Math.floor(i / dir.rowsPer)));
      tr.setAttribute("aria-rowindex", String(p + 2));
      tr.ztEmpty = !f;
      var td = tr.firstChild;
      var a = td.firstChild;
      if (f) {
        a.textContent = f[F_TITLE] || f[F_PATH];
        a.href = rowHref(i, f);
      } else {
        a.textContent = "";
        a.removeAttribute("href");
      }
      td = td.nextSibling;
      td.textContent = f ? f[F_PATH] : "";
      td = td.nextSibling;
      td.textContent = f ? f[F_SIZE] : "";
      td.nextSibling.textContent = f ? f[F_DATE] : "";
    }

    var rowHeight = 0;
    var headHeight = -1;

    // Only the rows in view (and a screenful around them) are in the document, drawn in
    // blocks of half a screen, so scrolling changes the document only when the view nears
    // the edge of what is drawn. Rows still in view stay as they are; only the rows that
    // come into the drawn part are filled, in rows that left it. A row whose data is not
    // loaded yet is drawn empty and filled when its piece arrives.
    var drawn = []; // the drawn rows' elements, in table order
    var drawnFrom = 0;
    var drawnOrder = null;
    var asked = {}; // pieces asked for and not arrived yet

    function draw() {
      if (wrap.hidden) return;
      if (!rowHeight && n) {
        // Measured on a row of made-up text: the first row's data may not be here yet.
        var probe = newRow();
        probe.firstChild.firstChild.textContent = "Mg";
        tbody.insertBefore(probe, bottomSpacer);
        rowHeight = probe.getBoundingClientRect().height || 40;
        tbody.removeChild(probe);
      }
      if (headHeight < 0) headHeight = thead.getBoundingClientRect().height + caption.getBoundingClientRect().height;
      var h = rowHeight || 40;
      var top = Math.max(0, wrap.scrollTop - headHeight);
      var block = Math.max(4, Math.ceil(wrap.clientHeight / h / 2));
      var first = Math.floor(top / h);
      var from = Math.max(0, (Math.floor(first / block) - 1) * block);
      var to = Math.min(n, from + 4 * block + block);
      var sameOrder = order === drawnOrder;
      missing = [];
      if (sameOrder && from === drawnFrom && to === drawnFrom + drawn.length) {
        for (var e = 0; e < drawn.length; e++) if (drawn[e].ztEmpty) fill(drawn[e], drawnFrom + e);
        afterDraw();
        return;
      }
      var keepFrom = sameOrder ? Math.max(from, drawnFrom) : 0;
      var keepTo = sameOrder ? Math.min(to, drawnFrom + drawn.length) : 0;
      var spare = [];
      var next = new Array(to - from);
      for (var k = 0; k < drawn.length; k++) {
        var p = drawnFrom + k;
        if (p >= keepFrom && p < keepTo) {
          next[p - from] = drawn[k];
          if (drawn[k].ztEmpty) fill(drawn[k], p);
        } else if (sameOrder) spare.push(tbody.removeChild(drawn[k]));
        else spare.push(drawn[k]);
      }
      // In the same order, new rows go before or after the rows kept (all after when none
      // is); in a new order every row is filled again and put in order.
      var kept = keepFrom < keepTo;
      var before = document.createDocumentFragment();
      var after = document.createDocumentFragment();
      for (p = from; p < to; p++) {
        if (next[p - from]) continue;
        var tr = spare.pop() || newRow();
        fill(tr, p);
        next[p - from] = tr;
        if (sameOrder) (kept && p < keepFrom ? before : after).appendChild(tr);
      }
      for (k = 0; k < spare.length; k++) if (spare[k].parentNode) tbody.removeChild(spare[k]);
      if (!sameOrder) for (k = 0; k < next.length; k++) after.appendChild(next[k]);
      if (before.firstChild) tbody.insertBefore(before, next[keepFrom - from]);
      if (after.firstChild) tbody.insertBefore(after, bottomSpacer);
      setSpacer(topSpacer, from);
      setSpacer(bottomSpacer, n - to);
      drawn = next;
      drawnFrom = from;
      drawnOrder = order;
      afterDraw();
    }

    // Loads what the drawn rows wait for, then draws again: the order's pieces first, then
    // the rows they name. Pieces asked for earlier are not waited for: the reader may
    // have sorted or scrolled on, and what this screen needs goes out at once.
    function afterDraw() {
      table.setAttribute("aria-busy", missing.length ? "true" : "false");
      var names = [];
      for (var k = 0; k < missing.length; k++) {
        if (!asked[missing[k]]) {
          asked[missing[k]] = true;
          names.push(missing[k]);
        }
      }
      if (!names.length) return;
      loadPieces(names, function (ok) {
        for (var k = 0; k < names.length; k++) delete asked[names[k]];
        if (ok) draw();
        else table.setAttribute("aria-busy", "false");
      });
    }

    var pending = false;
    wrap.addEventListener(
      "scroll",
      function () {
        if (pending) return;
        pending = true;
        requestAnimationFrame(function () {
          pending = false;
          draw();
        });
      },
      { passive: true }
    );
    window.addEventListener("resize", function () {
      rowHeight = 0;
      headHeight = -1;
      drawnOrder = {}; // every drawn row again
      draw();
    });

    function sortBy(column) {
      descending = active === column ? !descending : false;
      active = column;
      order = { key: column.key, desc: descending };
      heads.forEach(function (th, k) {
        if (COLUMNS[k] === column) th.setAttribute("aria-sort", descending ? "descending" : "ascending");
        else th.removeAttribute("aria-sort");
      });
      draw();
    }

    draw();
    return { wrap: wrap, draw: draw };
  }
})();
