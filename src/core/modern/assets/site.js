// Script of the modern site: search as the reader types, and all rows as one sortable
// table on the entry page. Every page works without it; it only adds.
//
// The row data is rows.js, a script that calls window.ztRows(data). It is loaded by
// inserting a <script> element, the one way to read a file of the site that also works
// from file:// (fetch and XHR are refused there).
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

  // ---- Row data ----

  // rows.js gives the rows as one string, a line per row, its fields separated by tabs:
  // title, path, description (lines separated by "\r"), size text, size in bytes, date
  // text, own page, place on its folder page. One string parses several times faster than arrays of the
  // same data, and it is searched as it stands.
  var F_TITLE = 0;
  var F_PATH = 1;
  var F_DESC = 2;
  var F_SIZE = 3;
  var F_BYTES = 4;
  var F_DATE = 5;
  var F_OWN = 6;
  var F_PLACE = 7;
  var FIELDS = 8;
  var SEARCHED = 3; // title, path and description are searched; the fields after them not

  var data = null; // {raw, starts, n, own}
  var index = null; // {text, starts}: the folded text of all rows, made at the first search
  var loading = null; // callbacks waiting for the data
  var loadFailed = false;

  // Where each line starts; starts[n] is the end of the text.
  function lineStarts(text) {
    // A row has at least its seven tabs and its line end.
    var st = new Uint32Array(Math.floor(text.length / 8) + 2);
    var n = 0;
    var p = 0;
    while ((p = text.indexOf("\n", p) + 1) > 0) st[++n] = p;
    return st.slice(0, n + 1);
  }

  function prepare(d) {
    var starts = lineStarts(d.rows);
    return {
      raw: d.rows,
      starts: starts,
      n: starts.length - 1,
      own: !!d.own
    };
  }

  // The fields of row i (0-based).
  function fields(i) {
    return data.raw.slice(data.starts[i], data.starts[i + 1] - 1).split("\t");
  }

  // The folded text of all rows: the rows' own text lower-cased at once. Only where
  // lower-casing changes a length (rare letters such as "İ") are the rows folded one by
  // one, since the starts must point into the folded text.
  function searchIndex() {
    if (index) return index;
    var raw = data.raw;
    var text = raw.toLowerCase();
    var starts = data.starts;
    if (text.length !== raw.length) {
      var parts = new Array(data.n);
      starts = new Uint32Array(data.n + 1);
      var pos = 0;
      for (var i = 0; i < data.n; i++) {
        parts[i] = raw.slice(data.starts[i], data.starts[i + 1]).toLowerCase();
        starts[i] = pos;
        pos += parts[i].length;
      }
      starts[data.n] = pos;
      text = parts.join("");
    }
    // "ё" to "е" keeps every length.
    if (text.indexOf("ё") !== -1) text = text.replace(/ё/g, "е");
    // Where each row's searched fields end, found for a row when a search first needs it.
    index = { text: text, starts: starts, ends: new Uint32Array(data.n) };
    return index;
  }

  function withRows(callback) {
    if (data) {
      callback();
      return;
    }
    if (loading) {
      loading.push(callback);
      return;
    }
    loading = [callback];
    window.ztRows = function (d) {
      if (data || !d || typeof d.rows !== "string") return;
      data = prepare(d);
    };
    var script = document.createElement("script");
    script.src = root + "rows.js";
    script.onload = function () {
      var waiting = loading;
      loading = null;
      if (!data) loadFailed = true;
      for (var i = 0; i < waiting.length; i++) waiting[i]();
    };
    script.onerror = function () {
      var waiting = loading;
      loading = null;
      loadFailed = true;
      for (var i = 0; i < waiting.length; i++) waiting[i]();
    };
    document.head.appendChild(script);
  }

  // Rows (0-based, in list order) whose searched fields hold every word.
  function search(query) {
    var words = queryWords(query);
    var hits = [];
    if (!words.length || !data) return hits;
    var ix = searchIndex();
    var text = ix.text;
    var starts = ix.starts;
    var ends = ix.ends;
    var first = words[0];
    var at = text.indexOf(first);
    var row = 0;
    while (at !== -1) {
      // The row holding position `at` (they only grow).
      while (starts[row + 1] <= at) row++;
      var rowStart = starts[row];
      var rowEnd = starts[row + 1];
      // The end of the searched fields; a word holds no tab, so it lies within one field.
      var end = ends[row];
      if (!end) {
        end = rowStart - 1;
        for (var f = 0; f < SEARCHED; f++) end = text.indexOf("\t", end + 1);
        ends[row] = end;
      }
      var all = at < end;
      if (all && words.length > 1) {
        // The other words only within this row (a slice of a flat string is not a copy).
        var own = text.slice(rowStart, end);
        for (var w = 1; w < words.length && all; w++) all = own.indexOf(words[w]) !== -1;
      }
      if (all) hits.push(row);
      at = text.indexOf(first, rowEnd);
    }
    return hits;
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

  function showResults(query) {
    var box = resultsBox();
    if (!queryWords(query).length) {
      shownQuery = "";
      box.hidden = true;
      box.textContent = "";
      box.removeAttribute("data-zt-query");
      return;
    }
    box.hidden = false;
    if (!data) {
      if (!box.firstChild || loadFailed) {
        box.textContent = "";
        box.appendChild(el("p", "zt-results-count", loadFailed ? texts.failed : texts.loading));
      }
      if (loadFailed) return;
      withRows(function () {
        // The reader may have typed on while the data loaded.
        showResults(input ? input.value : query);
      });
      return;
    }
    if (query === shownQuery) return;
    shownQuery = query;
    var hits = search(query);
    var shown = Math.min(hits.length, MAX_SHOWN);
    var section = el("section");
    section.setAttribute("aria-labelledby", "zt-results-h");
    var h = el("h2", "zt-results-h", texts.results);
    h.id = "zt-results-h";
    section.appendChild(h);
    var count = el("p", "zt-results-count", hits.length ? texts.found(hits.length, shown) : texts.none);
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

  if (input && form) {
    input.addEventListener("input", function () {
      showResults(input.value);
      if (pageKind === "entry") {
        rememberQuery(input.value, !typingEntry);
        typingEntry = true;
      }
    });
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      if (pageKind === "entry") {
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
    // Loading starts as soon as the reader is in the field, so it is there by the first key.
    input.addEventListener("focus", function () {
      withRows(function () {});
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
      withRows(function () {
        toggle.disabled = false;
        if (!data) {
          bar.appendChild(el("p", "", texts.failed));
          return;
        }
        view = makeTable(holder);
        toggle.textContent = texts.hideAll;
        toggle.setAttribute("aria-expanded", "true");
      });
    });
  }

  var COLUMNS = [
    { key: "title", cls: "zt-c-title", field: F_TITLE },
    { key: "file", cls: "zt-c-file", field: F_PATH },
    { key: "size", cls: "zt-c-size", field: F_BYTES },
    { key: "date", cls: "zt-c-date", field: F_DATE }
  ];

  // Where field k of each row lies: its start in from[i], its end in to[i]. Fields after
  // the description are found from the row's end, so the description is not scanned.
  function fieldSpans(k) {
    var raw = data.raw;
    var starts = data.starts;
    var n = data.n;
    var from = new Uint32Array(n);
    var to = new Uint32Array(n);
    for (var i = 0; i < n; i++) {
      var a;
      var b;
      if (k < SEARCHED) {
        a = starts[i];
        for (var j = 0; j < k; j++) a = raw.indexOf("\t", a) + 1;
        b = raw.indexOf("\t", a);
      } else {
        b = starts[i + 1] - 1;
        for (var m = FIELDS - 1; m > k; m--) b = raw.lastIndexOf("\t", b - 1);
        a = raw.lastIndexOf("\t", b - 1) + 1;
      }
      from[i] = a;
      to[i] = b;
    }
    return { from: from, to: to };
  }

  // Field k of every row; folded as the search folds it when `folded`, taken from the
  // search's folded text when that has the rows where the data has them.
  function columnTexts(k, folded) {
    var spans = fieldSpans(k);
    var ready = folded && index && index.starts === data.starts;
    var text = ready ? index.text : data.raw;
    var out = new Array(data.n);
    for (var i = 0; i < data.n; i++) {
      out[i] = text.slice(spans.from[i], spans.to[i]);
      if (folded && !ready) out[i] = fold(out[i]);
    }
    return out;
  }

  // The sizes in bytes, read from their digits in place (from the row's end back, without
  // copying the field); -1 when unknown.
  function columnNumbers(k) {
    var raw = data.raw;
    var starts = data.starts;
    var out = new Float64Array(data.n);
    for (var i = 0; i < data.n; i++) {
      var b = starts[i + 1] - 1;
      for (var m = FIELDS - 1; m > k; m--) b = raw.lastIndexOf("\t", b - 1);
      var v = 0;
      var scale = 1;
      var c = b - 1;
      for (; ; c--) {
        var ch = raw.charCodeAt(c);
        if (ch === 9) break;
        if (ch < 48 || ch > 57) {
          v = -1;
          break;
        }
        v += (ch - 48) * scale;
        scale *= 10;
      }
      out[i] = c === b - 1 ? -1 : v;
    }
    return out;
  }

  // The smallest power of two above n: rank * scale + row sorts by rank, then row.
  function scaleFor(n) {
    var scale = 1;
    while (scale <= n) scale *= 2;
    return scale;
  }

  // Each row's rank in a column (equal keys, equal ranks), made once per column on first
  // use. Size and date sort as the classic list sorts them: sizes as numbers of bytes,
  // dates as their texts (so with day first, 01.01.99 comes before 31.12.98), both as the
  // list shows them; titles and names folded as the search folds them.
  function columnRanks(column) {
    var n = data.n;
    var ranks = new Uint32Array(n);
    var top = 0;
    var i;
    if (column.key === "size") {
      var nums = columnNumbers(column.field);
      // Sizes are ranks enough when each size and row fit one number together.
      var most = -1;
      for (i = 0; i < n; i++) if (nums[i] > most) most = nums[i];
      if ((most + 2) * scaleFor(n) <= 9007199254740991) {
        for (i = 0; i < n; i++) nums[i] += 1;
        return { ranks: nums, top: most + 1 };
      }
      // The distinct sizes in order (a typed array sorts natively, without a callback),
      // then each row's place among them.
      var sorted = nums.slice().sort();
      var m = 0;
      for (i = 0; i < n; i++) if (!i || sorted[i] !== sorted[m - 1]) sorted[m++] = sorted[i];
      for (i = 0; i < n; i++) {
        var lo = 0;
        var hi = m - 1;
        while (lo < hi) {
          var mid = (lo + hi) >>> 1;
          if (sorted[mid] < nums[i]) lo = mid + 1;
          else hi = mid;
        }
        ranks[i] = lo;
      }
      top = m ? m - 1 : 0;
    } else if (column.key === "date") {
      // Few distinct dates: each gets its rank through a map.
      var dates = columnTexts(column.field, false);
      var seen = new Map();
      for (i = 0; i < n; i++) seen.set(dates[i], 0);
      var distinct = Array.from(seen.keys()).sort();
      for (i = 0; i < distinct.length; i++) seen.set(distinct[i], i);
      for (i = 0; i < n; i++) ranks[i] = seen.get(dates[i]);
      top = distinct.length ? distinct.length - 1 : 0;
    } else {
      var keys = columnTexts(column.field, true);
      var order = new Uint32Array(n);
      for (i = 0; i < n; i++) order[i] = i;
      order.sort(function (a, b) {
        var x = keys[a];
        var y = keys[b];
        return x < y ? -1 : x > y ? 1 : a - b;
      });
      for (i = 1; i < n; i++) {
        if (keys[order[i]] !== keys[order[i - 1]]) top++;
        ranks[order[i]] = top;
      }
    }
    return { ranks: ranks, top: top };
  }

  // Row order for a column and direction; equal keys keep the list's order both ways. Rank
  // and row go into one number, so a typed array sorts them natively.
  function sortedOrder(column, descending) {
    var ranks = column.ranks;
    var top = column.top;
    var n = ranks.length;
    var scale = scaleFor(n);
    var order = new Uint32Array(n);
    var i;
    if ((top + 1) * scale > 9007199254740991) {
      // More rows than a number holds with their ranks: sort with a callback.
      for (i = 0; i < n; i++) order[i] = i;
      order.sort(function (a, b) {
        var d = ranks[a] - ranks[b];
        return d ? (descending ? -d : d) : a - b;
      });
      return order;
    }
    var keys = new Float64Array(n);
    for (i = 0; i < n; i++) keys[i] = (descending ? top - ranks[i] : ranks[i]) * scale + i;
    keys.sort();
    for (i = 0; i < n; i++) order[i] = keys[i] % scale;
    return order;
  }

  function makeTable(holder) {
    var n = data.n;
    var ranksByColumn = {};
    var order = null; // null: list order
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

    // Row i of the list shown at place p of the table.
    function fill(tr, i, p) {
      var f = fields(i);
      tr.setAttribute("aria-rowindex", String(p + 2));
      var td = tr.firstChild;
      var a = td.firstChild;
      a.textContent = f[F_TITLE] || f[F_PATH];
      a.href = rowHref(i, f);
      td = td.nextSibling;
      td.textContent = f[F_PATH];
      td = td.nextSibling;
      td.textContent = f[F_SIZE];
      td.nextSibling.textContent = f[F_DATE];
    }

    var rowHeight = 0;
    var headHeight = -1;

    function measure() {
      if (rowHeight || !n) return;
      var probe = newRow();
      fill(probe, 0, 0);
      tbody.insertBefore(probe, bottomSpacer);
      rowHeight = probe.getBoundingClientRect().height || 40;
      tbody.removeChild(probe);
    }

    // Only the rows in view (and a screenful around them) are in the document, drawn in
    // blocks of half a screen, so scrolling changes the document only when the view nears
    // the edge of what is drawn. Rows still in view stay as they are; only the rows that
    // come into the drawn part are filled, in rows that left it.
    var drawn = []; // the drawn rows' elements, in table order
    var drawnFrom = 0;
    var drawnOrder = null;

    function draw() {
      if (wrap.hidden) return;
      measure();
      if (headHeight < 0) headHeight = thead.getBoundingClientRect().height + caption.getBoundingClientRect().height;
      var h = rowHeight || 40;
      var top = Math.max(0, wrap.scrollTop - headHeight);
      var block = Math.max(4, Math.ceil(wrap.clientHeight / h / 2));
      var first = Math.floor(top / h);
      var from = Math.max(0, (Math.floor(first / block) - 1) * block);
      var to = Math.min(n, from + 4 * block + block);
      var sameOrder = order === drawnOrder;
      if (sameOrder && from === drawnFrom && to === drawnFrom + drawn.length) return;
      var keepFrom = sameOrder ? Math.max(from, drawnFrom) : 0;
      var keepTo = sameOrder ? Math.min(to, drawnFrom + drawn.length) : 0;
      var spare = [];
      var next = new Array(to - from);
      for (var k = 0; k < drawn.length; k++) {
        var p = drawnFrom + k;
        if (p >= keepFrom && p < keepTo) next[p - from] = drawn[k];
        else if (sameOrder) spare.push(tbody.removeChild(drawn[k]));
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
        fill(tr, order ? order[p] : p, p);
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
      var ranks = ranksByColumn[column.key] || (ranksByColumn[column.key] = columnRanks(column));
      order = sortedOrder(ranks, descending);
      heads.forEach(function (th, k) {
        if (COLUMNS[k] === column) th.setAttribute("aria-sort", descending ? "descending" : "ascending");
        else th.removeAttribute("aria-sort");
      });
      draw();
    }

    draw();
    // Lets tests and benchmarks read the drawn order without scrolling through it all.
    holder.ztOrder = function () {
      return order ? Array.prototype.slice.call(order) : null;
    };
    return { wrap: wrap, draw: draw };
  }
})();
