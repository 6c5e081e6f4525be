// Script of the modern site: search, sorting of all rows.
