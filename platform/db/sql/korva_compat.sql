-- Oracle's built-in functions and date arithmetic on PostgreSQL, as the module's SQL dialect expects them.
--
-- Every connection runs with `SET search_path = korva_compat, pg_catalog, public`, so what is defined here
-- masks PostgreSQL's functions and operators of the same name and argument types. The script can run any
-- number of times (CREATE OR REPLACE; operators only when missing); it needs CREATE on the database. The
-- connection runs it inside its own transaction, under an advisory lock, when the installed copy differs.
--
-- What holds throughout, as on SQLite (oraclefunctions.cpp, oraformat.cpp):
--   * a text result that would be '' is NULL, and an empty text argument counts as NULL;
--   * a text where a number is expected is read with the session's national settings (korva_num);
--   * number positions come in integer, numeric and text variants, so that an untyped literal or parameter
--     resolves to one function: untyped means text, and text goes through korva_num.
-- Bodies name pg_catalog and korva_compat explicitly: they run under the caller's search_path, where the
-- short names would reach the masking functions.


CREATE SCHEMA IF NOT EXISTS korva_compat;
GRANT USAGE ON SCHEMA korva_compat TO PUBLIC;

CREATE OR REPLACE VIEW korva_compat.dual AS SELECT 'X'::varchar(1) AS dummy;
GRANT SELECT ON korva_compat.dual TO PUBLIC;

-- ---------------------------------------------------------------------------------------------------------
-- Session: clock, user, national settings
-- ---------------------------------------------------------------------------------------------------------

-- One value per statement; korva.clock lets the tests fix it.
CREATE OR REPLACE FUNCTION korva_compat.korva_sysdate() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN COALESCE(pg_catalog.current_setting('korva.clock', true), '') <> ''
                THEN pg_catalog.current_setting('korva.clock', true)::timestamp(0)
                ELSE pg_catalog.date_trunc('second', pg_catalog.statement_timestamp())::timestamp(0) END
$$;

CREATE OR REPLACE FUNCTION korva_compat.korva_user() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT NULLIF(pg_catalog.upper(pg_catalog.current_setting('korva.user', true)), '')
$$;

CREATE OR REPLACE FUNCTION korva_compat.korva_nls_decimal() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE(NULLIF(pg_catalog.left(pg_catalog.current_setting('korva.nls_decimal', true), 1), ''), '.')
$$;

CREATE OR REPLACE FUNCTION korva_compat.korva_nls_group() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE(NULLIF(pg_catalog.left(pg_catalog.current_setting('korva.nls_group', true), 1), ''), ',')
$$;

CREATE OR REPLACE FUNCTION korva_compat.korva_nls_date_format() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE(NULLIF(pg_catalog.current_setting('korva.nls_date_format', true), ''), 'DD/MM/YYYY')
$$;

-- ---------------------------------------------------------------------------------------------------------
-- Conversions shared by the functions below
-- ---------------------------------------------------------------------------------------------------------

-- The client trims with Qt's notion of white space; so does the server.
CREATE OR REPLACE FUNCTION korva_compat.korva_qtrim(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.btrim($1, E' \t\n\u000B\f\r\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006'
                                 '\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000')
$$;

-- Text to number without a mask: sign, digits, one decimal character, exponent. The decimal character is
-- the session's, and '.' as well unless '.' groups digits; group separators are refused.
CREATE OR REPLACE FUNCTION korva_compat.korva_num(s text) RETURNS numeric
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text := korva_compat.korva_qtrim(s);
    dec text;
    parts text[];
    v numeric;
BEGIN
    IF s = '' THEN
        RETURN NULL;
    END IF;
    dec := korva_compat.korva_nls_decimal();
    IF dec <> '.' THEN
        IF korva_compat.korva_nls_group() = '.' AND pg_catalog.strpos(t, '.') > 0 THEN
            RAISE EXCEPTION 'ORA-01722: invalid number';
        END IF;
        t := pg_catalog.replace(t, dec, '.');
    END IF;
    parts := pg_catalog.regexp_match(t, '^([+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+))(?:[eE]([+-]?[0-9]+))?$');
    IF parts IS NULL THEN
        RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
    -- the client reads a double: beyond its range a number is refused, below it becomes zero
    IF parts[2] IS NOT NULL AND pg_catalog.length(pg_catalog.ltrim(parts[2], '+-0')) > 3 THEN
        IF parts[2] LIKE '-%' OR parts[1]::numeric = 0 THEN
            RETURN 0;
        END IF;
        RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
    v := t::numeric;
    IF pg_catalog.abs(v) > 1.7976931348623157e308 THEN
        RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
    RETURN v;
END
$$;

-- The text of a number in a concatenation or TO_CHAR without a mask: no trailing zeros, no exponent.
CREATE OR REPLACE FUNCTION korva_compat.korva_num_text(x numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.trim_scale($1)::text
$$;

-- A position, length, count or number of places: truncated, and held within +-1e15.
CREATE OR REPLACE FUNCTION korva_compat.korva_whole(x numeric) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.trunc(GREATEST(LEAST($1, 1e15), -1e15))::bigint
$$;

-- Oracle's dates run from 1 January 4712 BC to 31 December 9999.
CREATE OR REPLACE FUNCTION korva_compat.korva_check_date(ts timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF ts < '4712-01-01 00:00:00 BC'::timestamp OR ts >= '10000-01-01 00:00:00'::timestamp THEN
        RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    END IF;
    RETURN ts;
END
$$;

-- Days since 1899-12-30 (the day number SQLite stores) and back, for a number used as a date.
CREATE OR REPLACE FUNCTION korva_compat.korva_days(ts timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.trim_scale(EXTRACT(epoch FROM $1 OPERATOR(pg_catalog.-) '1899-12-30'::timestamp) / 86400)
$$;

CREATE OR REPLACE FUNCTION korva_compat.korva_from_days(days numeric) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    whole numeric;
    ms numeric;
BEGIN
    -- 4712-01-01 BC and 10000-01-01 as day numbers
    IF days < -2414615 OR days >= 2958466 THEN
        RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    END IF;
    whole := pg_catalog.floor(days);
    ms := pg_catalog.round((days - whole) * 86400000);
    IF ms >= 86400000 THEN
        ms := ms - 86400000;
        whole := whole + 1;
    END IF;
    RETURN '1899-12-30'::timestamp OPERATOR(pg_catalog.+)
           pg_catalog.make_interval(days => whole::int, secs => pg_catalog.floor(ms / 1000)::double precision);
END
$$;

-- ---------------------------------------------------------------------------------------------------------
-- Masks
-- ---------------------------------------------------------------------------------------------------------

-- A date mask in its elements, longest first ('C' || element), and literals ('L' || text; "..." quotes one).
CREATE OR REPLACE FUNCTION korva_compat.korva_mask_tokens(mask text) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    elements CONSTANT text[] := ARRAY['MONTH', 'YYYY', 'RRRR', 'HH24', 'HH12', 'YYY', 'DDD', 'MON', 'DAY', 'YY',
                                      'RR', 'MM', 'DD', 'HH', 'MI', 'SS', 'DY', 'AM', 'PM', 'IW', 'WW', 'Y', 'D',
                                      'Q', 'J'];
    n int := pg_catalog.length(mask);
    i int := 1;
    e int;
    el text;
    found boolean;
    out text[] := '{}';
BEGIN
    WHILE i <= n LOOP
        IF pg_catalog.substr(mask, i, 1) = '"' THEN
            e := pg_catalog.strpos(pg_catalog.substr(mask, i + 1), '"');
            IF e = 0 THEN
                out := out || ('L' || pg_catalog.substr(mask, i + 1));
                i := n + 1;
            ELSE
                out := out || ('L' || pg_catalog.substr(mask, i + 1, e - 1));
                i := i + e + 1;
            END IF;
            CONTINUE;
        END IF;
        found := false;
        FOREACH el IN ARRAY elements LOOP
            IF pg_catalog.upper(pg_catalog.substr(mask, i, pg_catalog.length(el))) = el THEN
                out := out || ('C' || el);
                i := i + pg_catalog.length(el);
                found := true;
                EXIT;
            END IF;
        END LOOP;
        IF NOT found THEN
            out := out || ('L' || pg_catalog.substr(mask, i, 1));
            i := i + 1;
        END IF;
    END LOOP;
    RETURN out;
END
$$;

CREATE OR REPLACE FUNCTION korva_compat.korva_is_date_mask(mask text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT $1 ~* '(DD|MM|Y|RR|HH|MI|SS|MON|DAY|DY|IW|WW)' OR pg_catalog.upper($1) IN ('D', 'Q', 'J')
$$;

-- TO_CHAR(date, mask) with Portuguese names.
CREATE OR REPLACE FUNCTION korva_compat.korva_format_date(ts timestamp, mask text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    months CONSTANT text[] := ARRAY['JAN', 'FEV', 'MAR', 'ABR', 'MAI', 'JUN', 'JUL', 'AGO', 'SET', 'OUT', 'NOV', 'DEZ'];
    month_names CONSTANT text[] := ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO',
                                         'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'];
    days CONSTANT text[] := ARRAY['SEGUNDA-FEIRA', 'TERÇA-FEIRA', 'QUARTA-FEIRA', 'QUINTA-FEIRA', 'SEXTA-FEIRA',
                                  'SÁBADO', 'DOMINGO'];
    tok text;
    c text;
    y int;
    ay text;
    mo int;
    d int;
    h int;
    dow int;
    out text := '';
BEGIN
    PERFORM korva_compat.korva_check_date(ts);
    -- the usual masks mean the same to PostgreSQL's own TO_CHAR, which is much faster
    IF (mask ~ '^(DD|MM|YYYY|YY|HH24|MI|SS|[-/:., ])*$' OR mask ~ '^(dd|mm|yyyy|yy|hh24|mi|ss|[-/:., ])*$')
       AND mask !~* 'SSSS' AND ts >= '0001-01-01'::timestamp THEN
        RETURN NULLIF(pg_catalog.to_char(ts, mask), '');
    END IF;
    y := EXTRACT(year FROM ts)::int;
    ay := pg_catalog.lpad(pg_catalog.abs(y)::text, 4, '0');
    mo := EXTRACT(month FROM ts)::int;
    d := EXTRACT(day FROM ts)::int;
    h := EXTRACT(hour FROM ts)::int;
    dow := EXTRACT(isodow FROM ts)::int;
    FOREACH tok IN ARRAY korva_compat.korva_mask_tokens(mask) LOOP
        c := pg_catalog.substr(tok, 2);
        IF pg_catalog.left(tok, 1) = 'L' THEN
            out := out || c;
        ELSIF c IN ('YYYY', 'RRRR') THEN
            out := out || CASE WHEN pg_catalog.length(y::text) < 4
                               THEN pg_catalog.repeat('0', 4 - pg_catalog.length(y::text)) || y::text
                               ELSE y::text END;
        ELSIF c = 'YYY' THEN
            out := out || pg_catalog.right(ay, 3);
        ELSIF c IN ('YY', 'RR') THEN
            out := out || pg_catalog.right(ay, 2);
        ELSIF c = 'Y' THEN
            out := out || pg_catalog.right(ay, 1);
        ELSIF c = 'MM' THEN
            out := out || pg_catalog.lpad(mo::text, 2, '0');
        ELSIF c = 'DDD' THEN
            out := out || pg_catalog.lpad(EXTRACT(doy FROM ts)::int::text, 3, '0');
        ELSIF c = 'DD' THEN
            out := out || pg_catalog.lpad(d::text, 2, '0');
        ELSIF c = 'HH24' THEN
            out := out || pg_catalog.lpad(h::text, 2, '0');
        ELSIF c IN ('HH', 'HH12') THEN
            out := out || pg_catalog.lpad((CASE WHEN h % 12 = 0 THEN 12 ELSE h % 12 END)::text, 2, '0');
        ELSIF c = 'MI' THEN
            out := out || pg_catalog.lpad(EXTRACT(minute FROM ts)::int::text, 2, '0');
        ELSIF c = 'SS' THEN
            out := out || pg_catalog.lpad(pg_catalog.floor(EXTRACT(second FROM ts))::int::text, 2, '0');
        ELSIF c = 'MON' THEN
            out := out || months[mo];
        ELSIF c = 'MONTH' THEN
            out := out || month_names[mo];
        ELSIF c = 'DAY' THEN
            out := out || days[dow];
        ELSIF c = 'DY' THEN
            out := out || pg_catalog.left(days[dow], 3);
        ELSIF c = 'D' THEN
            out := out || (dow % 7 + 1)::text;
        ELSIF c = 'Q' THEN
            out := out || ((mo + 2) / 3)::text;
        ELSIF c = 'WW' THEN  -- weeks counted from 1 January, whatever its weekday
            out := out || pg_catalog.lpad(((EXTRACT(doy FROM ts)::int - 1) / 7 + 1)::text, 2, '0');
        ELSIF c = 'IW' THEN
            out := out || pg_catalog.lpad(EXTRACT(week FROM ts)::int::text, 2, '0');
        ELSIF c = 'J' THEN
            out := out || pg_catalog.lpad(pg_catalog.to_char(ts, 'J'), 7, '0');
        ELSIF c IN ('AM', 'PM') THEN
            out := out || CASE WHEN h < 12 THEN 'AM' ELSE 'PM' END;
        END IF;
    END LOOP;
    RETURN NULLIF(out, '');
END
$$;

-- TO_DATE(text, mask). Separators in the mask match any one non-alphanumeric character, or nothing; the
-- names of months are the Portuguese abbreviations; elements that are not read (DAY, DDD, Y ...) match nothing.
CREATE OR REPLACE FUNCTION korva_compat.korva_parse_date(txt text, mask text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    months CONSTANT text[] := ARRAY['JAN', 'FEV', 'MAR', 'ABR', 'MAI', 'JUN', 'JUL', 'AGO', 'SET', 'OUT', 'NOV', 'DEZ'];
    t text := korva_compat.korva_qtrim(txt);
    n int := pg_catalog.length(t);
    m text[];
    tok text;
    c text;
    digits text;
    pos int := 1;
    y int := 1;
    mo int := 1;
    d int := 1;
    h int := 0;
    mi int := 0;
    s int := 0;
    pm boolean := false;
    has_ampm boolean := false;
    ok boolean;
    k int;
BEGIN
    IF txt = '' THEN
        RETURN NULL;
    END IF;
    -- the session's usual masks, when the text has their exact shape, without the general reader
    IF pg_catalog.upper(mask) = 'DD/MM/YYYY' THEN
        m := pg_catalog.regexp_match(t, '^([0-9]{1,2})/([0-9]{1,2})/([0-9]{1,4})$');
    ELSIF pg_catalog.upper(mask) = 'DD/MM/YYYY HH24:MI:SS' THEN
        m := pg_catalog.regexp_match(t, '^([0-9]{1,2})/([0-9]{1,2})/([0-9]{1,4}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})$');
    END IF;
    IF m IS NOT NULL THEN
        d := m[1]::int;
        mo := m[2]::int;
        y := m[3]::int;
        IF pg_catalog.array_length(m, 1) = 6 THEN
            h := m[4]::int;
            mi := m[5]::int;
            s := m[6]::int;
        END IF;
    ELSE
        FOREACH tok IN ARRAY korva_compat.korva_mask_tokens(mask) LOOP
            c := pg_catalog.substr(tok, 2);
            IF pg_catalog.left(tok, 1) = 'L' THEN
                IF pos <= n AND pg_catalog.substr(t, pos, 1) !~ '^[[:alnum:]]$' THEN
                    pos := pos + 1;
                END IF;
                CONTINUE;
            END IF;
            ok := true;
            digits := NULL;
            IF c IN ('YYYY', 'RRRR') THEN
                digits := pg_catalog.substring(pg_catalog.substr(t, pos), '^[0-9]{1,4}');
            ELSIF c IN ('YY', 'RR', 'MM', 'DD', 'HH24', 'HH', 'HH12', 'MI', 'SS') THEN
                digits := pg_catalog.substring(pg_catalog.substr(t, pos), '^[0-9]{1,2}');
            END IF;
            IF c IN ('YYYY', 'RRRR', 'YY', 'RR', 'MM', 'DD', 'HH24', 'HH', 'HH12', 'MI', 'SS') THEN
                IF digits IS NULL THEN
                    ok := false;
                ELSE
                    pos := pos + pg_catalog.length(digits);
                    k := digits::int;
                    IF c IN ('YYYY', 'RRRR') THEN
                        y := k;
                        IF c = 'RRRR' AND pg_catalog.length(digits) <= 2 THEN
                            y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END;
                        END IF;
                    ELSIF c IN ('YY', 'RR') THEN
                        y := k + CASE WHEN k < 50 THEN 2000 ELSE 1900 END;
                    ELSIF c = 'MM' THEN
                        mo := k;
                    ELSIF c = 'DD' THEN
                        d := k;
                    ELSIF c = 'MI' THEN
                        mi := k;
                    ELSIF c = 'SS' THEN
                        s := k;
                    ELSE
                        h := k;
                    END IF;
                END IF;
            ELSIF c = 'MON' THEN
                ok := false;
                -- (every name is tried in turn at the position the previous match left)
                FOR k IN 1..12 LOOP
                    IF pg_catalog.upper(pg_catalog.substr(t, pos, 3)) = months[k] THEN
                        mo := k;
                        pos := pos + 3;
                        ok := true;
                    END IF;
                END LOOP;
            ELSIF c IN ('AM', 'PM') THEN
                has_ampm := true;
                pm := pg_catalog.upper(pg_catalog.substr(t, pos, 2)) = 'PM';
                pos := pos + 2;
            END IF;
            IF NOT ok THEN
                RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected (% / %)',
                    txt, mask;
            END IF;
        END LOOP;
        IF pos <= n THEN
            RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected (% / %)',
                txt, mask;
        END IF;
        IF has_ampm AND pm AND h < 12 THEN
            h := h + 12;
        END IF;
    END IF;
    IF y < 1 OR mo < 1 OR mo > 12 OR d < 1 OR h > 23 OR mi > 59 OR s > 59
       OR d > EXTRACT(day FROM pg_catalog.make_date(y, mo, 1) OPERATOR(pg_catalog.+) interval '1 month - 1 day') THEN
        RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected (% / %)',
            txt, mask;
    END IF;
    RETURN pg_catalog.make_timestamp(y, mo, d, h, mi, s);
END
$$;

-- TO_CHAR(number, mask): 9, 0, one '.' or D, ',' or G left of it and not first, after an optional FM.
-- One more character than the mask holds the sign; too many digits give '#' signs.
CREATE OR REPLACE FUNCTION korva_compat.korva_format_number(x numeric, mask_in text) RETURNS text
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    mask text := mask_in;
    fm boolean := false;
    n int;
    i int;
    c text;
    has_digit boolean := false;
    has_dec boolean := false;
    dp int := 0;
    int_mask text;
    frac_mask text;
    int_digits int;
    frac_digits int;
    r numeric;
    fixed text;
    int_part text;
    frac_part text;
    first_zero int;
    di int;
    out text := '';
    p int;
BEGIN
    IF pg_catalog.upper(pg_catalog.left(mask, 2)) = 'FM' THEN
        fm := true;
        mask := pg_catalog.substr(mask, 3);
    END IF;
    n := pg_catalog.length(mask);
    FOR i IN 1..n LOOP
        c := pg_catalog.upper(pg_catalog.substr(mask, i, 1));
        IF c IN ('9', '0') THEN
            has_digit := true;
        ELSIF c IN ('.', 'D') THEN
            IF has_dec THEN
                RAISE EXCEPTION 'ORA-01481: invalid number format model';
            END IF;
            has_dec := true;
            dp := i;
        ELSIF c IN (',', 'G') THEN
            IF has_dec OR i = 1 THEN
                RAISE EXCEPTION 'ORA-01481: invalid number format model';
            END IF;
        ELSE
            RAISE EXCEPTION 'ORA-01481: invalid number format model';
        END IF;
    END LOOP;
    IF NOT has_digit THEN
        RAISE EXCEPTION 'ORA-01481: invalid number format model';
    END IF;
    IF dp = 0 THEN
        int_mask := mask;
        frac_mask := '';
    ELSE
        int_mask := pg_catalog.left(mask, dp - 1);
        frac_mask := pg_catalog.substr(mask, dp + 1);
    END IF;
    int_digits := pg_catalog.length(int_mask) - pg_catalog.length(pg_catalog.translate(int_mask, '90', ''));
    frac_digits := pg_catalog.length(frac_mask);
    r := pg_catalog.round(pg_catalog.abs(x), frac_digits);
    fixed := r::text;
    IF frac_digits > 0 THEN
        int_part := pg_catalog.split_part(fixed, '.', 1);
        frac_part := pg_catalog.split_part(fixed, '.', 2);
    ELSE
        int_part := fixed;
        frac_part := '';
    END IF;
    IF int_part = '0' THEN
        int_part := '';
    END IF;
    IF pg_catalog.length(int_part) > int_digits THEN
        RETURN pg_catalog.repeat('#', n + 1);
    END IF;
    -- the integer digits fill the mask from the right; from the first '0' of the mask on, zeros are printed
    first_zero := pg_catalog.strpos(int_mask, '0');
    di := pg_catalog.length(int_part);
    FOR i IN REVERSE pg_catalog.length(int_mask)..1 LOOP
        c := pg_catalog.substr(int_mask, i, 1);
        IF c IN ('9', '0') THEN
            IF di >= 1 THEN
                out := pg_catalog.substr(int_part, di, 1) || out;
                di := di - 1;
            ELSIF c = '0' OR (first_zero > 0 AND i >= first_zero) THEN
                out := '0' || out;
            ELSE
                out := ' ' || out;
            END IF;
        ELSIF di >= 1 OR (first_zero > 0 AND i > first_zero) THEN
            out := (CASE WHEN c = ',' THEN ',' ELSE korva_compat.korva_nls_group() END) || out;
        ELSE
            out := ' ' || out;
        END IF;
    END LOOP;
    IF korva_compat.korva_qtrim(out) = '' AND frac_digits = 0 THEN
        out := pg_catalog.left(out, -1) || '0';
    END IF;
    IF dp > 0 THEN
        out := out || (CASE WHEN pg_catalog.substr(mask, dp, 1) = '.' THEN '.' ELSE korva_compat.korva_nls_decimal() END)
                   || frac_part;
    END IF;
    -- the sign goes right before the first digit
    IF x < 0 AND r <> 0 THEN
        p := pg_catalog.length(out) - pg_catalog.length(korva_compat.korva_qtrim(out || 'x')) + 2;
        IF p > 1 THEN
            out := ' ' || overlay(out PLACING '-' FROM p - 1 FOR 1);
        ELSE
            out := '-' || out;
        END IF;
    ELSE
        out := ' ' || out;
    END IF;
    IF fm THEN
        out := korva_compat.korva_qtrim(out);
    END IF;
    RETURN NULLIF(out, '');
END
$$;

-- ---------------------------------------------------------------------------------------------------------
-- GREATEST, LEAST (spelled korva_greatest/korva_least: the server's own skip NULLs, Oracle's give NULL)
-- ---------------------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION korva_compat.korva_greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT pg_catalog.max(x) FROM pg_catalog.unnest(v) x) END
$$;
CREATE OR REPLACE FUNCTION korva_compat.korva_least(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT pg_catalog.min(x) FROM pg_catalog.unnest(v) x) END
$$;

-- ---------------------------------------------------------------------------------------------------------
-- NVL, NVL2
-- ---------------------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION korva_compat.nvl(text, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(COALESCE(NULLIF($1, ''), $2), '') $$;
CREATE OR REPLACE FUNCTION korva_compat.nvl(numeric, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT COALESCE($1, $2) $$;
CREATE OR REPLACE FUNCTION korva_compat.nvl(timestamp, timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT COALESCE($1, $2) $$;

CREATE OR REPLACE FUNCTION korva_compat.nvl2(anycompatible, text, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(CASE WHEN $1 IS NOT NULL THEN $2 ELSE $3 END, '') $$;
CREATE OR REPLACE FUNCTION korva_compat.nvl2(anycompatible, numeric, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 IS NOT NULL THEN $2 ELSE $3 END $$;
CREATE OR REPLACE FUNCTION korva_compat.nvl2(anycompatible, timestamp, timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 IS NOT NULL THEN $2 ELSE $3 END $$;

-- ---------------------------------------------------------------------------------------------------------
-- ROUND, TRUNC: decimal, half away from zero; any number of places
-- ---------------------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION korva_compat.korva_round(x numeric, places numeric, cut boolean) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    p numeric := pg_catalog.trunc(places);
BEGIN
    IF x = 0 OR p >= pg_catalog.scale(x) THEN
        RETURN pg_catalog.trim_scale(x);
    END IF;
    -- left of the first digit nothing remains
    IF p < -pg_catalog.length(pg_catalog.trunc(pg_catalog.abs(x))::text) THEN
        RETURN 0;
    END IF;
    IF cut THEN
        RETURN pg_catalog.trim_scale(pg_catalog.trunc(x, p::int));
    END IF;
    RETURN pg_catalog.trim_scale(pg_catalog.round(x, p::int));
END
$$;

-- (ROUND and TRUNC of a number, korva_round in every spelling of its arguments, are generated at the end)

-- a date rounds to the nearest midnight
CREATE OR REPLACE FUNCTION korva_compat.round(timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.date_trunc('day', korva_compat.korva_check_date($1) OPERATOR(pg_catalog.+) interval '12 hours')
$$;

CREATE OR REPLACE FUNCTION korva_compat.trunc(timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.date_trunc('day', korva_compat.korva_check_date($1))
$$;
CREATE OR REPLACE FUNCTION korva_compat.trunc(timestamp, text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    f text := pg_catalog.upper($2);
BEGIN
    PERFORM korva_compat.korva_check_date($1);
    IF f IN ('MM', 'MONTH', 'MON') THEN
        RETURN pg_catalog.date_trunc('month', $1);
    ELSIF f = 'Q' THEN
        RETURN pg_catalog.date_trunc('quarter', $1);
    ELSIF f IN ('YYYY', 'YEAR', 'RRRR', 'YY') THEN
        RETURN pg_catalog.date_trunc('year', $1);
    ELSIF f IN ('DD', 'DDD', 'J') THEN
        RETURN pg_catalog.date_trunc('day', $1);
    END IF;
    RAISE EXCEPTION 'ORA-01898: too many precision specifiers';
END
$$;

-- ---------------------------------------------------------------------------------------------------------
-- TO_CHAR, TO_DATE, TO_NUMBER
-- ---------------------------------------------------------------------------------------------------------

-- A number with a date mask is a day number (as SQLite stores dates); a date with a number mask, likewise.
CREATE OR REPLACE FUNCTION korva_compat.korva_to_char(x numeric, mask text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $1 IS NULL THEN NULL
                WHEN $2 IS NULL THEN korva_compat.korva_num_text($1)
                WHEN korva_compat.korva_is_date_mask($2)
                    THEN korva_compat.korva_format_date(korva_compat.korva_from_days($1), $2)
                ELSE korva_compat.korva_format_number($1, $2) END
$$;

CREATE OR REPLACE FUNCTION korva_compat.to_char(numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_num_text($1) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_num_text($1::numeric) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF($1, '') $$;
-- a date without a mask takes the session's date format
CREATE OR REPLACE FUNCTION korva_compat.to_char(timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT korva_compat.korva_format_date($1, korva_compat.korva_nls_date_format())
$$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(timestamptz) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT korva_compat.korva_format_date($1::timestamp, korva_compat.korva_nls_date_format())
$$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(numeric, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_to_char($1, $2) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(integer, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_to_char($1::numeric, $2) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(bigint, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_to_char($1::numeric, $2) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(real, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_to_char($1::numeric, $2) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(double precision, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_to_char($1::numeric, $2) $$;
-- text with a mask is a number, as Oracle converts it
CREATE OR REPLACE FUNCTION korva_compat.to_char(text, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $2 IS NULL THEN NULLIF($1, '')
                ELSE korva_compat.korva_to_char(korva_compat.korva_num($1), $2) END
$$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(timestamp, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $1 IS NULL THEN NULL
                WHEN $2 IS NULL THEN korva_compat.korva_format_date($1, korva_compat.korva_nls_date_format())
                WHEN korva_compat.korva_is_date_mask($2) THEN korva_compat.korva_format_date($1, $2)
                ELSE korva_compat.korva_format_number(korva_compat.korva_days(korva_compat.korva_check_date($1)), $2) END
$$;
CREATE OR REPLACE FUNCTION korva_compat.to_char(timestamptz, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.to_char($1::timestamp, $2) $$;

CREATE OR REPLACE FUNCTION korva_compat.to_date(text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT korva_compat.korva_parse_date($1, korva_compat.korva_nls_date_format())
$$;
CREATE OR REPLACE FUNCTION korva_compat.to_date(text, text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT korva_compat.korva_parse_date($1, COALESCE($2, korva_compat.korva_nls_date_format()))
$$;
CREATE OR REPLACE FUNCTION korva_compat.to_date(timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION korva_compat.to_date(timestamp, text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 $$;
-- a number is read as its text (TO_DATE(20250301, 'YYYYMMDD'))
CREATE OR REPLACE FUNCTION korva_compat.to_date(numeric) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.to_date(korva_compat.korva_num_text($1)) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_date(numeric, text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.to_date(korva_compat.korva_num_text($1), $2) $$;

-- The mask is not read: the session's rules decide (korva_num).
CREATE OR REPLACE FUNCTION korva_compat.to_number(text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_num($1) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_number(text, text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_num($1) $$;
CREATE OR REPLACE FUNCTION korva_compat.to_number(numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION korva_compat.to_number(numeric, text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 $$;

-- ---------------------------------------------------------------------------------------------------------
-- Text functions. Oracle's text values hold at most 4000 characters.
-- ---------------------------------------------------------------------------------------------------------


-- SUBSTR: start 0 is 1, a negative start counts from the end; nothing there, or a length below 1, is NULL.
-- (len is NULL when the call has no length; a NULL length argument never gets here)
CREATE OR REPLACE FUNCTION korva_compat.korva_substr(s text, start_at numeric, len numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    n bigint;
    p bigint;
    l bigint;
BEGIN
    IF s IS NULL OR s = '' OR start_at IS NULL THEN
        RETURN NULL;
    END IF;
    n := pg_catalog.length(s);
    p := korva_compat.korva_whole(start_at);
    IF p = 0 THEN
        p := 1;
    ELSIF p < 0 THEN
        p := n + p + 1;
    END IF;
    IF p < 1 OR p > n THEN
        RETURN NULL;
    END IF;
    l := LEAST(korva_compat.korva_whole(COALESCE(len, n)), n);
    IF l < 1 THEN
        RETURN NULL;
    END IF;
    RETURN NULLIF(pg_catalog.substr(s, p::int, l::int), '');
END
$$;

CREATE OR REPLACE FUNCTION korva_compat.substr(text, integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_substr($1, $2, NULL) $$;
CREATE OR REPLACE FUNCTION korva_compat.substr(text, numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_substr($1, $2, NULL) $$;
CREATE OR REPLACE FUNCTION korva_compat.substr(numeric, numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_substr(korva_compat.korva_num_text($1), $2, NULL) $$;
CREATE OR REPLACE FUNCTION korva_compat.substr(text, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_substr($1, korva_compat.korva_num($2), NULL) $$;
CREATE OR REPLACE FUNCTION korva_compat.substr(text, integer, integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $3 IS NOT NULL THEN korva_compat.korva_substr($1, $2, $3) END
$$;
CREATE OR REPLACE FUNCTION korva_compat.substr(text, numeric, numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $3 IS NOT NULL THEN korva_compat.korva_substr($1, $2, $3) END
$$;
CREATE OR REPLACE FUNCTION korva_compat.substr(numeric, numeric, numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $3 IS NOT NULL THEN korva_compat.korva_substr(korva_compat.korva_num_text($1), $2, $3) END
$$;
CREATE OR REPLACE FUNCTION korva_compat.substr(text, text, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN NULLIF($3, '') IS NOT NULL
                THEN korva_compat.korva_substr($1, korva_compat.korva_num($2), korva_compat.korva_num($3)) END
$$;

-- INSTR: a negative start searches backwards from that place from the end, never wrapping round;
-- occurrences may overlap.
CREATE OR REPLACE FUNCTION korva_compat.korva_instr(s text, sub text, start_at numeric, occurrence numeric)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    p bigint := korva_compat.korva_whole(start_at);
    o bigint := korva_compat.korva_whole(occurrence);
    n bigint;
    m bigint;
    from_at bigint;
    found bigint := -1;
    k bigint := 0;
    idx bigint;
    j bigint;
BEGIN
    IF s = '' OR sub = '' THEN
        RETURN NULL;
    END IF;
    IF o < 1 THEN
        RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', o;
    END IF;
    n := pg_catalog.length(s);
    m := pg_catalog.length(sub);
    -- from_at: 0-based place where the next search starts
    from_at := CASE WHEN p > 0 THEN p - 1 ELSE n + p END;
    WHILE k < o LOOP
        k := k + 1;
        IF p = 0 OR from_at < 0 OR from_at > n THEN
            found := -1;
            EXIT;
        END IF;
        IF p > 0 THEN
            idx := pg_catalog.strpos(pg_catalog.substr(s, (from_at + 1)::int), sub);
            found := CASE WHEN idx = 0 THEN -1 ELSE from_at + idx - 1 END;
        ELSE
            found := -1;
            j := LEAST(from_at, n - m);
            WHILE j >= 0 LOOP
                IF pg_catalog.substr(s, (j + 1)::int, m::int) = sub THEN
                    found := j;
                    EXIT;
                END IF;
                j := j - 1;
            END LOOP;
        END IF;
        IF found < 0 THEN
            EXIT;
        END IF;
        from_at := CASE WHEN p > 0 THEN found + 1 ELSE found - 1 END;
    END LOOP;
    RETURN CASE WHEN found < 0 THEN 0 ELSE found + 1 END;
END
$$;

CREATE OR REPLACE FUNCTION korva_compat.instr(text, text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_instr($1, $2, 1, 1) $$;
CREATE OR REPLACE FUNCTION korva_compat.instr(text, text, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_instr($1, $2, $3, 1) $$;
CREATE OR REPLACE FUNCTION korva_compat.instr(text, text, numeric, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_instr($1, $2, $3, $4) $$;
CREATE OR REPLACE FUNCTION korva_compat.instr(numeric, text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_instr(korva_compat.korva_num_text($1), $2, 1, 1) $$;
CREATE OR REPLACE FUNCTION korva_compat.instr(numeric, text, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_instr(korva_compat.korva_num_text($1), $2, $3, 1) $$;
CREATE OR REPLACE FUNCTION korva_compat.instr(numeric, text, numeric, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_instr(korva_compat.korva_num_text($1), $2, $3, $4) $$;
CREATE OR REPLACE FUNCTION korva_compat.instr(text, text, text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_instr($1, $2, korva_compat.korva_num($3), 1) $$;
CREATE OR REPLACE FUNCTION korva_compat.instr(text, text, text, text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT korva_compat.korva_instr($1, $2, korva_compat.korva_num($3), korva_compat.korva_num($4))
$$;

-- LPAD, RPAD: the result is cut at the length asked for, and at 4000; an empty pad gives NULL.
CREATE OR REPLACE FUNCTION korva_compat.korva_pad(s text, len numeric, pad text, on_left boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    n bigint := LEAST(korva_compat.korva_whole(len), 4000);
BEGIN
    IF n <= 0 OR pad = '' THEN
        RETURN NULL;
    END IF;
    IF on_left THEN
        RETURN NULLIF(pg_catalog.lpad(s, n::int, pad), '');
    END IF;
    RETURN NULLIF(pg_catalog.rpad(s, n::int, pad), '');
END
$$;

-- (LPAD and RPAD, korva_pad in every spelling of its arguments, are generated at the end)

CREATE OR REPLACE FUNCTION korva_compat.length(text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(pg_catalog.length($1), 0)::numeric $$;
CREATE OR REPLACE FUNCTION korva_compat.length(numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.length(korva_compat.korva_num_text($1))::numeric $$;

-- REPLACE: a NULL search text leaves the text as it is, a NULL replacement removes what is found. The
-- result may not outgrow 4000 characters unless an argument already did (only a CLOB can).
CREATE OR REPLACE FUNCTION korva_compat.korva_replace(s text, from_text text, to_text text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    f text := COALESCE(from_text, '');
    t text := COALESCE(to_text, '');
    matches bigint;
BEGIN
    IF s IS NULL OR f = '' THEN
        RETURN NULLIF(s, '');
    END IF;
    matches := pg_catalog.div(pg_catalog.length(s) - pg_catalog.length(pg_catalog.replace(s, f, '')),
                              pg_catalog.length(f));
    IF pg_catalog.length(s) + matches * (pg_catalog.length(t) - pg_catalog.length(f)) > 4000
       AND GREATEST(pg_catalog.length(s), pg_catalog.length(f), pg_catalog.length(t)) <= 4000 THEN
        RAISE EXCEPTION 'ORA-01489: result of string concatenation is too large';
    END IF;
    RETURN NULLIF(pg_catalog.replace(s, f, t), '');
END
$$;

CREATE OR REPLACE FUNCTION korva_compat.replace(text, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_replace($1, $2, NULL) $$;
CREATE OR REPLACE FUNCTION korva_compat.replace(text, text, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_replace($1, $2, $3) $$;
CREATE OR REPLACE FUNCTION korva_compat.replace(numeric, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_replace(korva_compat.korva_num_text($1), $2, NULL) $$;
CREATE OR REPLACE FUNCTION korva_compat.replace(numeric, text, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_replace(korva_compat.korva_num_text($1), $2, $3) $$;

-- LTRIM, RTRIM and TRIM (spelled korva_trim: PostgreSQL's grammar turns TRIM(...) into its own btrim) take
-- a set of characters, a blank by default; what is left empty is NULL. They are generated at the end.

-- ---------------------------------------------------------------------------------------------------------
-- MOD: the sign of the dividend, and MOD(a, 0) = a
-- ---------------------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION korva_compat.mod(smallint, smallint) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $2 = 0 THEN $1 ELSE pg_catalog.mod($1, $2) END $$;
CREATE OR REPLACE FUNCTION korva_compat.mod(integer, integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $2 = 0 THEN $1 ELSE pg_catalog.mod($1, $2) END $$;
CREATE OR REPLACE FUNCTION korva_compat.mod(bigint, bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $2 = 0 THEN $1 ELSE pg_catalog.mod($1, $2) END $$;
CREATE OR REPLACE FUNCTION korva_compat.mod(numeric, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $2 = 0 THEN $1 ELSE pg_catalog.trim_scale(pg_catalog.mod($1, $2)) END
$$;
CREATE OR REPLACE FUNCTION korva_compat.mod(text, text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.mod(korva_compat.korva_num($1), korva_compat.korva_num($2)) $$;
CREATE OR REPLACE FUNCTION korva_compat.mod(text, integer) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.mod(korva_compat.korva_num($1), $2::numeric) $$;
CREATE OR REPLACE FUNCTION korva_compat.mod(integer, text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.mod($1::numeric, korva_compat.korva_num($2)) $$;
CREATE OR REPLACE FUNCTION korva_compat.mod(text, numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.mod(korva_compat.korva_num($1), $2) $$;
CREATE OR REPLACE FUNCTION korva_compat.mod(numeric, text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.mod($1, korva_compat.korva_num($2)) $$;

-- ---------------------------------------------------------------------------------------------------------
-- Dates
-- ---------------------------------------------------------------------------------------------------------

-- The last day of a month stays the last day; otherwise the day is kept where the month has it.
CREATE OR REPLACE FUNCTION korva_compat.add_months(timestamp, numeric) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    m bigint := korva_compat.korva_whole($2);
    day0 timestamp := pg_catalog.date_trunc('day', $1);
    r timestamp;
BEGIN
    -- more months than the range of dates spans cannot land in it
    IF $1 < '4712-01-01 00:00:00 BC'::timestamp OR $1 >= '10000-01-01 00:00:00'::timestamp
       OR m > 12 * 15000 OR m < -12 * 15000 THEN
        RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    END IF;
    r := $1 OPERATOR(pg_catalog.+) pg_catalog.make_interval(months => m::int);
    IF day0 = pg_catalog.date_trunc('month', $1) OPERATOR(pg_catalog.+) interval '1 month - 1 day' THEN
        r := pg_catalog.date_trunc('month', r) OPERATOR(pg_catalog.+) interval '1 month - 1 day'
             OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.-) day0);
    END IF;
    IF r < '4712-01-01 00:00:00 BC'::timestamp OR r >= '10000-01-01 00:00:00'::timestamp THEN
        RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    END IF;
    RETURN r;
END
$$;

CREATE OR REPLACE FUNCTION korva_compat.last_day(timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.date_trunc('month', korva_compat.korva_check_date($1))
           OPERATOR(pg_catalog.+) interval '1 month - 1 day'
           OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.-) pg_catalog.date_trunc('day', $1))
$$;

-- DATE + n, n + DATE, DATE - n: n in days, fractions allowed; the sum is rounded to the millisecond and
-- keeps its whole seconds, as the client's dates do.
CREATE OR REPLACE FUNCTION korva_compat.korva_date_add(timestamp, numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT $1 OPERATOR(pg_catalog.+)
           pg_catalog.make_interval(secs => pg_catalog.floor(pg_catalog.round($2 * 86400000) / 1000)::double precision)
$$;
CREATE OR REPLACE FUNCTION korva_compat.korva_date_add(numeric, timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_date_add($2, $1) $$;
CREATE OR REPLACE FUNCTION korva_compat.korva_date_sub(timestamp, numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_date_add($1, -$2) $$;
-- an untyped operand (DATE + NULL, DATE - '1') is a number in Oracle's arithmetic
CREATE OR REPLACE FUNCTION korva_compat.korva_date_add(timestamp, text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_date_add($1, korva_compat.korva_num($2)) $$;
CREATE OR REPLACE FUNCTION korva_compat.korva_date_add(text, timestamp) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_date_add($2, korva_compat.korva_num($1)) $$;
CREATE OR REPLACE FUNCTION korva_compat.korva_date_sub(timestamp, text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT korva_compat.korva_date_add($1, -korva_compat.korva_num($2)) $$;
-- DATE - DATE: days, as a number
CREATE OR REPLACE FUNCTION korva_compat.korva_date_diff(timestamp, timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.trim_scale(EXTRACT(epoch FROM $1 OPERATOR(pg_catalog.-) $2) / 86400)
$$;

DO $$
DECLARE
    op record;
BEGIN
    FOR op IN SELECT * FROM (VALUES ('+', 'timestamp', 'numeric', 'korva_date_add'),
                                    ('+', 'numeric', 'timestamp', 'korva_date_add'),
                                    ('+', 'timestamp', 'text', 'korva_date_add'),
                                    ('+', 'text', 'timestamp', 'korva_date_add'),
                                    ('-', 'timestamp', 'numeric', 'korva_date_sub'),
                                    ('-', 'timestamp', 'text', 'korva_date_sub'),
                                    ('-', 'timestamp', 'timestamp', 'korva_date_diff')) AS o(name, l, r, fn)
    LOOP
        IF NOT EXISTS (SELECT FROM pg_catalog.pg_operator
                       WHERE oprnamespace = 'korva_compat'::regnamespace AND oprname = op.name
                         AND oprleft = op.l::regtype AND oprright = op.r::regtype) THEN
            EXECUTE pg_catalog.format('CREATE OPERATOR korva_compat.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = korva_compat.%I)',
                                      op.name, op.l, op.r, op.fn);
        END IF;
    END LOOP;
END
$$;

-- A number compared with a text: the text is read as a number, as Oracle and SQLite convert it; the server
-- has no such comparison at all. A text that is no number (with '.' as the decimal point, as SQLite reads
-- it) is unequal and sorts after every number, as on SQLite, where Oracle would raise ORA-01722. Other pairs
-- of types already have exact matches, so none of them changes meaning.
CREATE OR REPLACE FUNCTION korva_compat.korva_num_cmp(n numeric, t text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL
                WHEN $2 ~ '^\s*[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]{1,4})?\s*$'
                    THEN pg_catalog.sign($1 OPERATOR(pg_catalog.-) pg_catalog.btrim($2)::numeric)::integer
                ELSE -1 END
$$;

DO $$
DECLARE
    op record;
BEGIN
    FOR op IN SELECT * FROM (VALUES ('=', 'eq'), ('<>', 'ne'), ('<', 'lt'), ('<=', 'le'), ('>', 'gt'), ('>=', 'ge'))
                            AS o(name, fn)
    LOOP
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION korva_compat.korva_num_%s(numeric, text) RETURNS boolean '
                                  'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT korva_compat.korva_num_cmp($1, $2) '
                                  'OPERATOR(pg_catalog.%s) 0 $f$', op.fn, op.name);
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION korva_compat.korva_text_%s(text, numeric) RETURNS boolean '
                                  'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT 0 OPERATOR(pg_catalog.%s) '
                                  'korva_compat.korva_num_cmp($2, $1) $f$', op.fn, op.name);
        IF NOT EXISTS (SELECT FROM pg_catalog.pg_operator
                       WHERE oprnamespace = 'korva_compat'::regnamespace AND oprname = op.name
                         AND oprleft = 'numeric'::regtype AND oprright = 'text'::regtype) THEN
            EXECUTE pg_catalog.format('CREATE OPERATOR korva_compat.%s (LEFTARG = numeric, RIGHTARG = text, '
                                      'FUNCTION = korva_compat.korva_num_%s)', op.name, op.fn);
            EXECUTE pg_catalog.format('CREATE OPERATOR korva_compat.%s (LEFTARG = text, RIGHTARG = numeric, '
                                      'FUNCTION = korva_compat.korva_text_%s)', op.name, op.fn);
        END IF;
    END LOOP;
END
$$;

-- ---------------------------------------------------------------------------------------------------------
-- RAISE_APPLICATION_ERROR(-20nnn, text)
-- ---------------------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION korva_compat.raise_application_error(numeric, text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
DECLARE
    code bigint := pg_catalog.trunc(pg_catalog.abs($1));
BEGIN
    IF code < 20000 OR code > 20999 THEN
        RAISE EXCEPTION 'ORA-21000: error number argument to raise_application_error of % is out of range', code;
    END IF;
    RAISE EXCEPTION 'ORA-%: %', code, COALESCE($2, '');
END
$$;

-- ---------------------------------------------------------------------------------------------------------
-- Families of thin wrappers: one function in every spelling of its arguments (integer, numeric, text),
-- so that literals and untyped parameters find exactly one of them.
-- ---------------------------------------------------------------------------------------------------------

DO $$
DECLARE
    w record;
BEGIN
    FOR w IN
        SELECT f.name, s.args, f.returns, s.volatility, pg_catalog.format(f.body, s.a1, s.a2, s.a3) AS body
        FROM (VALUES
                ('round', 'number', 'numeric', 'SELECT korva_compat.korva_round(%s, %s, false)'),
                ('trunc', 'number', 'numeric', 'SELECT korva_compat.korva_round(%s, %s, true)'),
                ('lpad', 'pad', 'text', 'SELECT korva_compat.korva_pad(%s, %s, %s, true)'),
                ('rpad', 'pad', 'text', 'SELECT korva_compat.korva_pad(%s, %s, %s, false)'),
                ('ltrim', 'trim', 'text', $f$SELECT NULLIF(pg_catalog.ltrim(%s, %s), '')$f$),
                ('rtrim', 'trim', 'text', $f$SELECT NULLIF(pg_catalog.rtrim(%s, %s), '')$f$),
                ('korva_trim', 'trim', 'text', $f$SELECT NULLIF(pg_catalog.btrim(%s, %s), '')$f$))
             AS f(name, kind, returns, body)
        JOIN (VALUES
                ('number', 'numeric', '$1', '0', NULL, 'IMMUTABLE'),
                ('number', 'numeric, integer', '$1', '$2', NULL, 'IMMUTABLE'),
                ('number', 'numeric, numeric', '$1', '$2', NULL, 'IMMUTABLE'),
                -- (an integer and untyped places would otherwise fit two of these equally)
                ('number', 'integer, integer', '$1', '$2', NULL, 'IMMUTABLE'),
                ('number', 'bigint', '$1', '0', NULL, 'IMMUTABLE'),
                ('number', 'double precision', '$1::numeric', '0', NULL, 'IMMUTABLE'),
                ('number', 'double precision, numeric', '$1::numeric', '$2', NULL, 'IMMUTABLE'),
                ('number', 'text', 'korva_compat.korva_num($1)', '0', NULL, 'STABLE'),
                ('number', 'text, integer', 'korva_compat.korva_num($1)', '$2', NULL, 'STABLE'),
                ('number', 'text, numeric', 'korva_compat.korva_num($1)', '$2', NULL, 'STABLE'),
                ('number', 'text, text', 'korva_compat.korva_num($1)', 'korva_compat.korva_num($2)', NULL, 'STABLE'),
                ('pad', 'text, integer', '$1', '$2', $q$' '$q$, 'IMMUTABLE'),
                ('pad', 'text, integer, text', '$1', '$2', '$3', 'IMMUTABLE'),
                ('pad', 'text, numeric', '$1', '$2', $q$' '$q$, 'IMMUTABLE'),
                ('pad', 'text, numeric, text', '$1', '$2', '$3', 'IMMUTABLE'),
                ('pad', 'text, numeric, numeric', '$1', '$2', 'korva_compat.korva_num_text($3)', 'IMMUTABLE'),
                ('pad', 'numeric, numeric', 'korva_compat.korva_num_text($1)', '$2', $q$' '$q$, 'IMMUTABLE'),
                ('pad', 'numeric, numeric, text', 'korva_compat.korva_num_text($1)', '$2', '$3', 'IMMUTABLE'),
                ('pad', 'numeric, numeric, numeric', 'korva_compat.korva_num_text($1)', '$2',
                 'korva_compat.korva_num_text($3)', 'IMMUTABLE'),
                ('pad', 'text, text', '$1', 'korva_compat.korva_num($2)', $q$' '$q$, 'STABLE'),
                ('pad', 'text, text, text', '$1', 'korva_compat.korva_num($2)', '$3', 'STABLE'),
                ('trim', 'text', '$1', $q$' '$q$, NULL, 'IMMUTABLE'),
                ('trim', 'text, text', '$1', '$2', NULL, 'IMMUTABLE'),
                ('trim', 'numeric', 'korva_compat.korva_num_text($1)', $q$' '$q$, NULL, 'IMMUTABLE'),
                ('trim', 'numeric, text', 'korva_compat.korva_num_text($1)', '$2', NULL, 'IMMUTABLE'))
             AS s(kind, args, a1, a2, a3, volatility) USING (kind)
    LOOP
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION korva_compat.%I(%s) RETURNS %s LANGUAGE sql %s PARALLEL SAFE AS %L',
                                  w.name, w.args, w.returns, w.volatility, w.body);
    END LOOP;
END
$$;

-- || chains arrive as korva_cat(concat(...)): concat skips NULLs as Oracle's || does; an empty result is NULL,
-- and one beyond VARCHAR2's 4000 characters is refused.
CREATE OR REPLACE FUNCTION korva_compat.korva_cat(t text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF length(t) > 4000 THEN
        RAISE EXCEPTION 'ORA-01489: result of string concatenation is too large';
    END IF;
    RETURN NULLIF(t, '');
END $$;

-- seq.NEXTVAL / CURRVAL with Oracle's errors; the sequences are the server's own.
CREATE OR REPLACE FUNCTION korva_compat.korva_nextval(seq text) RETURNS bigint
LANGUAGE plpgsql AS $$
BEGIN
    RETURN nextval(seq::regclass);
EXCEPTION WHEN undefined_table OR invalid_name OR wrong_object_type THEN
    RAISE EXCEPTION 'ORA-02289: sequence % does not exist', upper(seq);
END $$;

CREATE OR REPLACE FUNCTION korva_compat.korva_currval(seq text) RETURNS bigint
LANGUAGE plpgsql AS $$
BEGIN
    RETURN currval(seq::regclass);
EXCEPTION
    WHEN undefined_table OR invalid_name OR wrong_object_type THEN
        RAISE EXCEPTION 'ORA-02289: sequence % does not exist', upper(seq);
    WHEN object_not_in_prerequisite_state THEN
        RAISE EXCEPTION 'ORA-08002: sequence %.CURRVAL is not yet defined in this session', upper(seq);
END $$;
