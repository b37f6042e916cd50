select ':x', ":y" /* :z */ -- :w
, :v from dual